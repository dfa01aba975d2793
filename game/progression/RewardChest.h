#pragma once
// RewardChest: offers rewardAmount for a watched video. The keeper opening
// it starts an offer of maxWaitTime seconds; the video pays ten coins' worth
// and a respawnable chest closes for respawnTime, a one-time chest (or one
// that stops after its video) is gone for good. Both countdowns are tied to a
// wall-clock due time, so they go on across pauses and restarts.
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/event/Event.h"
#include "engine/physics/Collider.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/serial/RecordCodec.h"
#include "engine/ui/Text.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"
#include "game/core/Timer.h"
#include "game/park/WorldLabel.h"

namespace game {


class RewardChest : public engine::Component, public ISaveable {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "RewardChest+SaveData";
        bool isRewarded = false;
        std::string timerOpeningTime = "0";
        bool respawning = false;
        bool isStarted = false;
        bool isFinished = false;
        template <class F> void Fields(F& f) {
            f("isRewarded", isRewarded);
            f("timerOpeningTime", timerOpeningTime);
            f("respawning", respawning);
            f("isStarted", isStarted);
            f("isFinished", isFinished);
        }
    };

    // The main interface pays these as flying coins.
    static engine::Event<glm::vec3, int>& GetRewards();

    // Authored.
    int rewardAmount = 100;
    float maxWaitTime = 60.0f;
    bool isRespawnable = true;
    float respawnTime = 600.0f;
    bool shouldStopAfterWatchedAD = false;
    engine::Ref<Timer> timer, respawnTimer;  // added when not authored
    engine::Ref<WorldLabel> worldLabel;
    engine::Ref<engine::Text> amountTMP, timerCountText;
    std::vector<engine::Ref<engine::GameObject>> openCloseObjects;
    engine::Ref<engine::Collider> col;
    // State.
    std::string savedOpeningTime = "0";
    engine::DateTime timerFinishDateTime;
    bool respawning = false, finished = false, isStarted = false, isRewarded = false;
    engine::Ref<SaveableEntity> saveableEntity;
    engine::Ref<engine::Animator> anim;

    void RVButtonClick();
    void OnTimerFinish();
    void OnRespawnFinish();
    void UpdateUI(float timer);
    void LoadDueTimes();
    // "MM m SS s " of what is left after this frame.
    static std::string CountdownText(double shown);

    bool Available() const;
    nlohmann::json Report() const;

    engine::nrbf::Value CaptureState() override;
    void RestoreState(const engine::nrbf::Value& state) override;

    RewardChest() = default;
    RewardChest(const RewardChest&) = default;
    ~RewardChest() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::string TypeName() const override { return "RewardChest"; }

private:
    void StartTimer(float seconds);
    void StartRespawner(float seconds);
    void SetOpen(bool open);
    void Gone();
    void Capture();
    // The running countdown follows the wall-clock due time, not the frames.
    void FollowDueTime(Timer& t, float length);
    void Trigger(const char* name);

    bool captured_ = false;
};

}  // namespace game
