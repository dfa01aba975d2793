#pragma once
// SpecialDinosaurCaptureManager: keeps which alpha kinds have been caught
// (the capture asset's records) across restarts. Taming a special dinosaur
// marks its kind and puts the records into the save system's memory map at
// once, so leaving the level or a kill keeps the catch.
//
// Saved under "SpecialDinosaurCaptureManager" as the array of the asset's
// records. Publishes the "stable" dump: the kinds caught, the keeper's mount
// and each stable's panel.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/collection/SpecialDinosaurCaptureDataSO.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"

namespace game {

class Dinosaur;

class SpecialDinosaurCaptureManager : public engine::Component, public ISaveable {
public:
    static SpecialDinosaurCaptureManager* Instance() { return instance_; }

    engine::Ref<SpecialDinosaurCaptureDataSO> captureData;  // authored
    engine::Ref<SaveableEntity> saveableEntity;             // on the same object

    void CheckCatch(Dinosaur& dino);
    // Puts the records into the memory map (the stable marks its first kind).
    void Capture();

    engine::nrbf::Value CaptureState() override;
    // A SpecialDinosaurCaptureData array; anything else (null included) throws.
    void RestoreState(const engine::nrbf::Value& state) override;
    nlohmann::json Report() const;

    SpecialDinosaurCaptureManager() = default;
    SpecialDinosaurCaptureManager(const SpecialDinosaurCaptureManager&) = default;
    ~SpecialDinosaurCaptureManager() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "SpecialDinosaurCaptureManager"; }

private:
    void Listen(bool on);
    bool listening_ = false;
    static SpecialDinosaurCaptureManager* instance_;
};

}  // namespace game
