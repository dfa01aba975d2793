#pragma once
// PassiveIncomeTimerManager: one 30-minute wall-clock timer per park level
// (timer k belongs to level k). Due times are saved as date values and resumed
// at start with the wall-clock time left; a period that ended while the game
// was closed finishes 1 s after the start.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"
#include "game/progression/PassiveIncomeTimer.h"

namespace game {

class PassiveIncomeTimerManager : public engine::Component, public ISaveable {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "PassiveIncomeTimerManager+SaveData";
        std::vector<std::string> timers;
        template <class F> void Fields(F& f) { f("timers", timers); }
    };

    // The first run creates this many timers; a level beyond them gets its own.
    static constexpr int InitialTimers = 2;

    static PassiveIncomeTimerManager* Instance();
    // Raised with a level's new due time whenever its timer is reset.
    static engine::Event<engine::DateTime>& OnNotificationSet();

    engine::Ref<SaveableEntity> entity;
    std::vector<std::string> dueTimes;  // as read from the saved record

    const std::vector<std::unique_ptr<PassiveIncomeTimer>>& Timers() const { return _timers; }
    // Appends a timer of timeToFinish seconds, not started.
    PassiveIncomeTimer& AddTimer(double timeToFinish);
    // The timer of park level index; a level beyond the timers gets one
    // (never started), so every level has its own. Throws for a negative index.
    PassiveIncomeTimer& GetTimer(int index);
    double GetTimeLeft(int index);
    // Collecting: a fresh 30-minute period for the level, and its notification.
    void ResetTimer(int index);
    std::vector<std::string> GetDueTimes() const;
    void LoadDueTimes();

    engine::nrbf::Value CaptureState() override;
    void RestoreState(const engine::nrbf::Value& state) override;

    PassiveIncomeTimerManager() = default;
    PassiveIncomeTimerManager(const PassiveIncomeTimerManager&) : engine::Component(), ISaveable() {}
    ~PassiveIncomeTimerManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PassiveIncomeTimerManager"; }

    nlohmann::json Report() const;

private:
    // No elapse may run once the game goes: the handlers touch the timers.
    void StopAll();

    std::vector<std::unique_ptr<PassiveIncomeTimer>> _timers;
};

}  // namespace game
