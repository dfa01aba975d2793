#pragma once
// SpecialDinoLair: an alpha's lair, a landmark. Discovering it starts a
// countdown of timeInSeconds to a wall-clock opening time that is saved, so
// the countdown goes on while the game is closed. At zero the alpha comes
// out (the main interface announces "Alpha <dinoName> Arrived") and the
// navigation arrow is sent to it; the keeper tames it like any dinosaur and
// it becomes the keeper's mount, after which the lair stays empty.
//
// The countdown shown follows the wall clock rather than summing frame
// times: frames stop while the phone is away, the opening time (and the
// notification scheduled for it) does not. It never shows more than the
// lair's whole countdown, whatever a clock set back says.
//
// A lair found open when its level loads (the opening passed while the game
// was closed) still announces the arrival once if the countdown had not seen
// it end; either way the alpha is queued at the navigation once.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/platform/DateTime.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/world/LairUI.h"
#include "game/world/PointOfInterest.h"

namespace game {


class SpecialDinoLair : public PointOfInterest, public ISaveable {
public:
    struct SaveData {
        static constexpr std::string_view kNrbfType = "SpecialDinoLair+SaveData";
        std::string openingTime = "0";
        bool isCatched = false;
        bool isDiscovered = false;
        bool startTimer = false;
        template <class F> void Fields(F& f) {
            f("openingTime", openingTime);
            f("isCatched", isCatched);
            f("isDiscovered", isDiscovered);
            f("startTimer", startTimer);
        }
    };

    static engine::Event<SpecialDinoLair&>& OnDiscoverSpecialDinoLair();
    static engine::Event<SpecialDinoLair&>& OnTimerEnd();
    static engine::Event<Dinosaur&>& OnDiscoverSpecialDino();

    // State and authored values, in the order the lair keeps them.
    bool startTimer = false;
    float timeInSeconds = 3600.0f;  // s from discovery to arrival, authored
    float timer = 0.0f;             // s left
    engine::Ref<LairUI> lairUI;
    engine::Ref<Dinosaur> dinosaur;  // authored: the alpha, a separate object hidden until it arrives
    std::string dinoName;            // authored: "Alpha <dinoName> Arrived"
    bool isCatched = false;
    engine::DateTime systemDiscoverTime;
    engine::DateTime systemOpeningTime;
    std::string openingTime = "0";
    engine::Ref<SaveableEntity> saveableEntity;

    void CheckCatch(Dinosaur& dino);
    // The countdown has ended and the alpha is out (waiting, or tamed since).
    bool Opened() const { return released_ || isCatched; }
    nlohmann::json Report() const;
    static const std::vector<SpecialDinoLair*>& All();

    engine::nrbf::Value CaptureState() override;
    void RestoreState(const engine::nrbf::Value& state) override;

    SpecialDinoLair() = default;
    SpecialDinoLair(const SpecialDinoLair&) = default;
    ~SpecialDinoLair() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "SpecialDinoLair"; }

protected:
    engine::Routine DoAnimation() override;

private:
    void ReadOpeningTime();
    void SecondsLeft();
    void Open();
    void ShowDinosaur(bool show);
    void ShowCountdown(bool show);
    void Capture();
    void Listen(bool on);
    bool listening_ = false;
    bool released_ = false;
    bool captured_ = false;
};

}  // namespace game
