#include "game/progression/RewardChest.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/base/StateReport.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/GameAnalytics.h"
#include "game/core/ProgressJournal.h"
#include "game/core/SavingLoadingManager.h"
#include "game/park/WorldLabel.h"

namespace game {

namespace {
// Holds plain pointers that own nothing: Awake adds a chest and the destructor takes it out, so
// the state dump does not meet a destroyed one.
std::vector<RewardChest*>& Chests() {
    static std::vector<RewardChest*> chests;
    return chests;
}
// Publishes every chest of the level under "chests" in the state dump.
void PublishChests() {
    // The function captures nothing and walks the list when it is called, so one entry serves
    // however many chests there are by then.
    engine::StateReport::Set("chests", [] {
        nlohmann::json all = nlohmann::json::array();
        for (RewardChest* c : Chests()) all.push_back(c->Report());
        return all;
    });
}
}  // namespace

engine::Event<glm::vec3, int>& RewardChest::GetRewards() {
    static engine::Event<glm::vec3, int> event;
    return event;
}

// A chest that never woke is not in the list, and erasing it changes nothing. The last one to go
// withdraws the report.
RewardChest::~RewardChest() {
    auto& all = Chests();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (all.empty()) engine::StateReport::Remove("chests");
}

void RewardChest::Awake() {
    saveableEntity = GetComponent<SaveableEntity>();
    anim = GetComponentInChildren<engine::Animator>(true);
    if (!col) col = GetComponent<engine::Collider>();
    // The list is taken before any timer is added. With a single Timer on the object and nothing
    // authored, that one runs the offer and the respawn gets a new one of its own, so the two do
    // not share a component.
    auto timers = GetComponents<Timer>();
    if (!timer) timer = timers.size() > 0 ? timers[0] : gameObject().AddComponent<Timer>();
    if (!respawnTimer) respawnTimer = timers.size() > 1 ? timers[1] : gameObject().AddComponent<Timer>();
    Chests().push_back(this);
    PublishChests();
}

void RewardChest::Start() {
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity)
        saves->RestoreStateObject(*saveableEntity, *this);
    if (amountTMP) amountTMP->text = std::to_string(rewardAmount) + "$";
    if (isRewarded && (shouldStopAfterWatchedAD || !isRespawnable)) {
        Gone();
        return;
    }
    if (isStarted) {
        if (finished) {
            Gone();
            return;
        }
        LoadDueTimes();
        // A due time further away than the countdown is long never leaves
        // the chest waiting for more than one whole countdown. As with the
        // passive income timers this says nothing: a clock set back since
        // the save (time zones, a corrected clock) is no fault of the file.
        const double length = std::max(0.0, static_cast<double>(respawning ? respawnTime : maxWaitTime));
        const double left = std::clamp(timerFinishDateTime - engine::WallClock::Now(), 0.0, length);
        if (respawning) {
            SetOpen(false);
            StartRespawner(static_cast<float>(left));
        } else {
            StartTimer(static_cast<float>(left));
        }
    }
    UpdateUI(maxWaitTime);
}

// Broken text and a due time of zero ticks both become the present moment, so the resumed
// countdown has nothing left instead of an arbitrary length.
void RewardChest::LoadDueTimes() {
    try {
        timerFinishDateTime = engine::DateTime::FromBinaryText(savedOpeningTime);
    } catch (const std::exception& e) {
        engine::Log::Error(gameObject().Path() + ": the chest's saved due time is broken (" + e.what() + "); it ends now", this);
        timerFinishDateTime = engine::WallClock::Now();
    }
    if (timerFinishDateTime.Ticks() == 0) timerFinishDateTime = engine::WallClock::Now();
}

void RewardChest::FollowDueTime(Timer& t, float length) {
    if (!t.timerIsRunning) return;
    const engine::DateTime now = engine::WallClock::Now();
    double left = timerFinishDateTime - now;
    // The clock set back while the countdown runs: it never has more than
    // its whole length to go.
    if (left > static_cast<double>(length)) {
        left = std::max(0.0, static_cast<double>(length));
        timerFinishDateTime = now.AddSeconds(left);
    }
    // A countdown that ended while no frames ran (paused, in the background)
    // ends now; otherwise it shows the wall-clock time left.
    t.timeRemaining = static_cast<float>(std::max(0.0, left));
}

void RewardChest::Update() {
    if (timer) FollowDueTime(*timer, maxWaitTime);
    if (respawnTimer) FollowDueTime(*respawnTimer, respawnTime);
    if (timer && timer->timerIsRunning) UpdateUI(timer->timeRemaining);
}

std::string RewardChest::CountdownText(double shown) {
    const long total = static_cast<long>(shown);
    return fmt::format("{:02} m {:02} s ", (total / 60) % 60, total % 60);
}

void RewardChest::UpdateUI(float t) {
    const double shown = std::max(0.0, static_cast<double>(t) - static_cast<double>(engine::Time::deltaTime()));
    if (timerCountText) timerCountText->text = CountdownText(shown);
}

// The due time has to be renewed with every start; otherwise the next Update would overwrite the
// new countdown with what is left of the old one.
void RewardChest::StartTimer(float seconds) {
    // One completion per start: callbacks of earlier starts must not pile up.
    timer->OnComplete.Clear();
    timer->StartTimer(seconds, [this] { OnTimerFinish(); });
    timerFinishDateTime = engine::WallClock::Now().AddSeconds(seconds);
}

void RewardChest::StartRespawner(float seconds) {
    respawning = true;
    respawnTimer->OnComplete.Clear();
    respawnTimer->StartTimer(seconds, [this] { OnRespawnFinish(); });
    timerFinishDateTime = engine::WallClock::Now().AddSeconds(seconds);
}

// Clearing isStarted returns the chest to idle: a save made from here on loads without resuming a
// countdown, and the next entry starts a fresh offer.
void RewardChest::OnRespawnFinish() {
    respawning = false;
    SetOpen(true);
    isStarted = false;
}

// Closing also takes the label down, but opening does not raise it; that waits for the player to
// enter.
void RewardChest::SetOpen(bool open) {
    if (col) col->SetEnabled(open);
    for (auto& o : openCloseObjects)
        if (o) o->SetActive(open);
    if (!open && worldLabel) worldLabel->PopDown();
}

void RewardChest::Gone() {
    if (timer) timer->timerIsRunning = false;
    if (respawnTimer) respawnTimer->timerIsRunning = false;
    gameObject().SetActive(false);
}

void RewardChest::Capture() {
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
}

// A one-time chest sets finished before it is captured, so the record holds the flag and Start
// hides the chest on the next load.
void RewardChest::OnTimerFinish() {
    if (isRespawnable) {
        if (shouldStopAfterWatchedAD && isRewarded) {
            Gone();
            return;
        }
        StartRespawner(respawnTime);
        SetOpen(false);
        return;
    }
    finished = true;
    Capture();
    Gone();
}

void RewardChest::Trigger(const char* name) {
    if (anim) anim->SetTrigger(name);
}

void RewardChest::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Trigger("Open");
    // Coming back during an offer does not extend it: with 20 of 60 seconds left, the player still
    // finds 20.
    if (!timer->timerIsRunning && !respawnTimer->timerIsRunning) {
        isStarted = true;
        StartTimer(maxWaitTime);
    }
    if (worldLabel) worldLabel->PopUp();
}

void RewardChest::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (worldLabel) worldLabel->PopDown();
    Trigger("Close");
}

void RewardChest::RVButtonClick() {
    engine::Ref<RewardChest> self(this);
    engine::AdsManager::Instance().ShowRewardedAd([self] {
        // The chest may be gone (its level unloaded) before the video ends.
        if (!self) return;
        RewardChest& c = *self;
        ProgressJournal::Hold hold;  // rewarded and paid together
        c.isRewarded = true;
        glm::vec3 at = c.transform().position();
        if (auto* cam = engine::Camera::main()) at = cam->WorldToScreenPoint(at);
        GetRewards().Invoke(at, c.rewardAmount);
        GameAnalytics::RewardReceived(GameAnalytics::RewardedChestAD);
        if (c.shouldStopAfterWatchedAD || !c.isRespawnable) {
            c.Capture();
            c.Gone();
            return;
        }
        c.StartRespawner(c.respawnTime);
        c.SetOpen(false);
    });
    // The offer stops whatever the video's outcome; coming back starts a new one.
    timer->timerIsRunning = false;
}

// A chest without a collider counts as open as long as it is active and not respawning.
bool RewardChest::Available() const { return gameObject().activeInHierarchy() && !respawning && (!col || col->enabled()); }

nlohmann::json RewardChest::Report() const {
    return {{"name", gameObject().name()},
            {"available", Available()},
            {"started", isStarted},
            {"respawning", respawning},
            {"finished", finished},
            {"rewarded", isRewarded},
            {"label", worldLabel ? worldLabel->showing : false},
            {"timer", timer && timer->timerIsRunning ? timer->timeRemaining
                      : (respawnTimer && respawnTimer->timerIsRunning ? respawnTimer->timeRemaining : 0.0f)}};
}

// The flag keeps a repeated call from capturing the chest a second time.
void RewardChest::OnDestroy() {
    if (captured_) return;
    captured_ = true;
    Capture();
}

engine::nrbf::Value RewardChest::CaptureState() {
    SaveData d;
    d.isRewarded = isRewarded;
    // Despite its name, this entry holds the moment the countdown ends, not when it began.
    d.timerOpeningTime = timerFinishDateTime.ToBinaryText();
    d.respawning = respawning;
    d.isStarted = isStarted;
    d.isFinished = finished;
    return engine::nrbf::ToRecord(d);
}

void RewardChest::RestoreState(const engine::nrbf::Value& state) {
    // The whole record is decoded before a field is touched, so a failure here leaves the chest's
    // values as they were for Start to go on with.
    const SaveData d = engine::nrbf::FromRecord<SaveData>(state);
    isRewarded = d.isRewarded;
    savedOpeningTime = d.timerOpeningTime;
    respawning = d.respawning;
    isStarted = d.isStarted;
    finished = d.isFinished;
}

}  // namespace game
