#include "game/progression/PassiveIncomeTimerManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/WallClock.h"
#include "game/core/SavingLoadingManager.h"

namespace game {

namespace {
PassiveIncomeTimerManager* g_instance = nullptr;
}

PassiveIncomeTimerManager* PassiveIncomeTimerManager::Instance() { return g_instance; }

engine::Event<engine::DateTime>& PassiveIncomeTimerManager::OnNotificationSet() {
    static engine::Event<engine::DateTime> event;
    return event;
}

PassiveIncomeTimerManager::~PassiveIncomeTimerManager() {
    StopAll();
    if (g_instance == this) g_instance = nullptr;
}

void PassiveIncomeTimerManager::Awake() {
    g_instance = this;
    entity = GetComponent<SaveableEntity>();
    // Its own record only: the amounts beside it are restored on their first
    // frame, and a broken one must not cost the timers.
    if (auto* saves = SavingLoadingManager::Instance(); saves && entity) saves->RestoreStateObject(*entity, *this);
    LoadDueTimes();
}

void PassiveIncomeTimerManager::Start() {
    // No saved timers: the first run (something may have asked for a
    // level's timer before this first frame).
    const bool firstRun = dueTimes.empty();
    // First run, or a save from before a level was added: every level that
    // earns income has a timer of its own.
    while (static_cast<int>(_timers.size()) < InitialTimers) AddTimer(PassiveIncomeTimer::PeriodSeconds);
    // The first park is the player's from the very first start, and no world
    // map purchase starts its period: it starts now, so the first session
    // already earns (otherwise nothing would run until the next start).
    if (firstRun) ResetTimer(0);
}

PassiveIncomeTimer& PassiveIncomeTimerManager::AddTimer(double timeToFinish) {
    _timers.push_back(std::make_unique<PassiveIncomeTimer>(timeToFinish, [] { engine::Log::Info("Timer finished."); }));
    return *_timers.back();
}

PassiveIncomeTimer& PassiveIncomeTimerManager::GetTimer(int index) {
    if (index < 0) throw std::out_of_range("passive income timer " + std::to_string(index) + " does not exist");
    while (static_cast<int>(_timers.size()) <= index) AddTimer(PassiveIncomeTimer::PeriodSeconds);
    return *_timers[static_cast<size_t>(index)];
}

double PassiveIncomeTimerManager::GetTimeLeft(int index) { return GetTimer(index).GetTimeLeft(); }

void PassiveIncomeTimerManager::ResetTimer(int index) {
    PassiveIncomeTimer& timer = GetTimer(index);
    timer.ResetTimer();
    OnNotificationSet().Invoke(timer.GetDueTime());
}

std::vector<std::string> PassiveIncomeTimerManager::GetDueTimes() const {
    std::vector<std::string> texts;
    for (auto& t : _timers) texts.push_back(t->Started ? t->GetDueTime().ToBinaryText() : std::string("0"));
    return texts;
}

void PassiveIncomeTimerManager::LoadDueTimes() {
    const engine::DateTime now = engine::WallClock::Now();
    for (size_t i = 0; i < dueTimes.size(); ++i) {
        double left = 1.0;
        try {
            engine::DateTime due = engine::DateTime::FromBinaryText(dueTimes[i]);
            // A clock set backwards since the save would leave more than a
            // period to wait: never more than 30 minutes.
            if (due.Ticks() != 0) left = std::clamp(due - now.ToLocalTime(), 1.0, PassiveIncomeTimer::PeriodSeconds);
        } catch (const std::exception& e) {
            engine::Log::Error(gameObject().Path() + ": passive income timer " + std::to_string(i) + " has a broken due time (" +
                                   e.what() + "); it finishes now",
                               this);
        }
        AddTimer(left).Start();
    }
}

void PassiveIncomeTimerManager::Update() {
    // The wall clock moved backwards while the game ran: the period left is
    // cut back to a whole period, as at start.
    for (auto& t : _timers)
        if (t->Started && !t->Finished.load() && t->GetTimeLeft() > PassiveIncomeTimer::PeriodSeconds + 1.0)
            t->RestartTimer(PassiveIncomeTimer::PeriodSeconds);
}

engine::nrbf::Value PassiveIncomeTimerManager::CaptureState() {
    SaveData d;
    d.timers = GetDueTimes();
    return engine::nrbf::ToRecord(d);
}

void PassiveIncomeTimerManager::RestoreState(const engine::nrbf::Value& state) {
    dueTimes = engine::nrbf::FromRecord<SaveData>(state).timers;
}

void PassiveIncomeTimerManager::StopAll() {
    for (auto& t : _timers) t->Dispose();
}

void PassiveIncomeTimerManager::OnApplicationQuit() { StopAll(); }

void PassiveIncomeTimerManager::OnDestroy() {
    StopAll();
    if (g_instance == this) g_instance = nullptr;
}

nlohmann::json PassiveIncomeTimerManager::Report() const {
    nlohmann::json timers = nlohmann::json::array();
    for (auto& t : _timers) {
        nlohmann::json j;
        j["due"] = t->Started ? t->GetDueTime().ToBinaryText() : std::string("0");
        j["finished"] = t->Finished.load();
        j["secondsLeft"] = t->Started ? std::max(0.0, t->GetTimeLeft()) : 0.0;
        timers.push_back(j);
    }
    return timers;
}

}  // namespace game
