#include "game/world/SpecialDinoLair.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/GameObject.h"
#include "game/core/SavingLoadingManager.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/world/NavigationUI.h"

namespace game {

namespace {
std::vector<SpecialDinoLair*>& Lairs() {
    static std::vector<SpecialDinoLair*> lairs;
    return lairs;
}
void PublishLairs() {
    engine::StateReport::Set("lairs", [] {
        nlohmann::json all = nlohmann::json::array();
        for (SpecialDinoLair* l : Lairs()) all.push_back(l->Report());
        return all;
    });
}

}  // namespace

engine::Event<SpecialDinoLair&>& SpecialDinoLair::OnDiscoverSpecialDinoLair() {
    static engine::Event<SpecialDinoLair&> event;
    return event;
}
engine::Event<SpecialDinoLair&>& SpecialDinoLair::OnTimerEnd() {
    static engine::Event<SpecialDinoLair&> event;
    return event;
}
engine::Event<Dinosaur&>& SpecialDinoLair::OnDiscoverSpecialDino() {
    static engine::Event<Dinosaur&> event;
    return event;
}

const std::vector<SpecialDinoLair*>& SpecialDinoLair::All() { return Lairs(); }

SpecialDinoLair::~SpecialDinoLair() {
    Listen(false);
    auto& all = Lairs();
    const auto it = std::find(all.begin(), all.end(), this);
    if (it == all.end()) return;
    all.erase(it);
    if (all.empty()) engine::StateReport::Remove("lairs");
}

void SpecialDinoLair::Awake() {
    PointOfInterest::Awake();
    if (!saveableEntity) saveableEntity = GetComponent<SaveableEntity>();
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity)
        saves->RestoreStateObject(*saveableEntity, *this);
    if (!lairUI) lairUI = GetComponentInChildren<LairUI>(true);
    Lairs().push_back(this);
    PublishLairs();
}

void SpecialDinoLair::ShowDinosaur(bool show) {
    if (dinosaur) dinosaur->gameObject().SetActive(show);
}

void SpecialDinoLair::ShowCountdown(bool show) {
    if (lairUI) lairUI->gameObject().SetActive(show);
}

void SpecialDinoLair::Listen(bool on) {
    if (on == listening_) return;
    listening_ = on;
    if (on)
        Dinosaur::OnDinosaurCatch().Add(this, &SpecialDinoLair::CheckCatch);
    else
        Dinosaur::OnDinosaurCatch().Remove(this, &SpecialDinoLair::CheckCatch);
}

void SpecialDinoLair::ReadOpeningTime() {
    try {
        systemOpeningTime = engine::DateTime::FromBinaryText(openingTime);
    } catch (const std::exception& e) {
        // A broken time is no reason to keep the alpha in for good.
        engine::Log::Error(gameObject().Path() + ": the lair's saved opening time is broken (" + e.what() +
                               "); it opens now",
                           this);
        systemOpeningTime = engine::DateTime();
    }
}

void SpecialDinoLair::SecondsLeft() {
    const double left = systemOpeningTime - engine::WallClock::Now();
    timer = static_cast<float>(std::clamp(left, 0.0, static_cast<double>(std::max(0.0f, timeInSeconds))));
}

void SpecialDinoLair::OnEnable() {
    ShowDinosaur(false);
    if (isCatched) {
        ShowCountdown(false);
        return;
    }
    Listen(true);
    if (!IsDiscovered()) {
        timer = timeInSeconds;
        ShowCountdown(false);
        return;
    }
    ShowCountdown(true);
    ReadOpeningTime();
    SecondsLeft();
    if (timer > 0.0f) return;
    // Still counting when the game last saw it: the frame's countdown opens
    // it and announces the arrival. Opened before: it waits outside again.
    if (startTimer) return;
    ShowCountdown(false);
    ShowDinosaur(true);
    released_ = true;
    if (NavigationUI* nav = NavigationUI::Instance(); nav && dinosaur) nav->AddTarget(*dinosaur);
}

void SpecialDinoLair::OnDisable() { Listen(false); }

engine::Routine SpecialDinoLair::DoAnimation() {
    systemDiscoverTime = engine::WallClock::Now();
    systemOpeningTime = systemDiscoverTime.AddSeconds(std::max(0.0f, timeInSeconds));
    timer = std::max(0.0f, timeInSeconds);
    OnDiscoverSpecialDinoLair().Invoke(*this);
    openingTime = systemOpeningTime.ToBinaryText();
    startTimer = true;
    Capture();
    ShowCountdown(true);
    co_await engine::NextFrame();
}

void SpecialDinoLair::Update() {
    if (!startTimer) return;
    if (timer > 0.0f) {
        SecondsLeft();
    } else {
        Open();
    }
    if (lairUI) lairUI->UpdateUI(timer);
}

void SpecialDinoLair::Open() {
    timer = 0.0f;
    startTimer = false;
    released_ = true;
    Capture();
    OnTimerEnd().Invoke(*this);
    ShowCountdown(false);
    ShowDinosaur(true);
    if (dinosaur) OnDiscoverSpecialDino().Invoke(*dinosaur);
}

void SpecialDinoLair::CheckCatch(Dinosaur& dino) {
    if (&dino != dinosaur.Get() || isCatched) return;
    isCatched = true;
    Capture();
    Listen(false);
}

void SpecialDinoLair::Capture() {
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
}

void SpecialDinoLair::OnDestroy() {
    Listen(false);
    if (captured_) return;
    captured_ = true;
    Capture();
}

engine::nrbf::Value SpecialDinoLair::CaptureState() {
    SaveData d;
    d.openingTime = openingTime;
    d.isCatched = isCatched;
    d.isDiscovered = IsDiscovered();
    d.startTimer = startTimer;
    return engine::nrbf::ToRecord(d);
}

void SpecialDinoLair::RestoreState(const engine::nrbf::Value& state) {
    const SaveData d = engine::nrbf::FromRecord<SaveData>(state);
    openingTime = d.openingTime;
    isCatched = d.isCatched;
    IsDiscovered(d.isDiscovered);
    startTimer = d.startTimer;
}

nlohmann::json SpecialDinoLair::Report() const {
    nlohmann::json j = PointOfInterest::Report();
    j["alpha"] = dinosaur ? nlohmann::json(dinosaur->gameObject().name()) : nlohmann::json(nullptr);
    j["kind"] = dinosaur ? std::string(SpecialDinosaurTypeName(dinosaur->specialDinoType)) : std::string("None");
    j["openTime"] = openingTime;
    j["counting"] = startTimer;
    j["secondsLeft"] = timer;
    j["opened"] = Opened();
    j["released"] = dinosaur && dinosaur->gameObject().activeInHierarchy() && !isCatched;
    j["caught"] = isCatched;
    j["countdown"] = lairUI && lairUI->timerTMPRO && lairUI->gameObject().activeInHierarchy()
                         ? nlohmann::json(lairUI->timerTMPRO->text)
                         : nlohmann::json(nullptr);
    return j;
}

}  // namespace game
