#pragma once
// DinosaurStable: the building where the keeper chooses the mount. Standing
// still on its ring opens a panel over it with one slot per alpha kind; a
// caught kind's slot has a ride button, the ridden kind's button is marked
// and cannot be pressed, and pressing another exchanges the mount (stored
// per park level by the keeper). The first kind of its list is always
// available.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/collection/DinosaurStableUI.h"
#include "game/collection/SpecialDinosaurCaptureDataSO.h"
#include "game/core/SpecialDinosaurType.h"
#include "game/player/PlayerMove.h"
#include "game/player/StandStillStation.h"

namespace game {

class Dinosaur;

class DinosaurStable : public StandStillStation {
public:
    // Authored: the same asset the special capture manager saves.
    engine::Ref<SpecialDinosaurCaptureDataSO> dataSO;
    // Taken on the first frame.
    engine::Ref<PlayerMove> playerMove;
    engine::Ref<DinosaurStableUI> stableUI;

    SpecialDinosaurCaptureDataSO* DataSO() const { return dataSO.Get(); }

    void CheckDinosaurCatch(Dinosaur& dino);
    // Exchanges the keeper's mount for that kind.
    void ChangeRide(SpecialDinosaurType type);

    bool IsPanelOpen() const override;
    void OpenUI() override;
    void CloseUI() override;

    nlohmann::json Report() const;
    static const std::vector<DinosaurStable*>& All();

    DinosaurStable() = default;
    DinosaurStable(const DinosaurStable&) = default;
    ~DinosaurStable() override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    std::string TypeName() const override { return "DinosaurStable"; }

private:
    void TakeParts();
    void Listen(bool on);
    bool listening_ = false;
    bool firstFrameDone_ = false;
};

}  // namespace game
