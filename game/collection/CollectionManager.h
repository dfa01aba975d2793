#pragma once
// CollectionManager: the capture collection of the loaded park level. Every
// dinosaur delivered into a pen marks its species in the level's asset (a
// species the level does not list, or one already caught, changes nothing).
//
// Saved under "CollectionManager" as the array of the asset's records. The
// array goes into the save system's memory map the moment a species is
// caught, so leaving for the world map and coming back (or a kill) finds it.
// The records of every level, loaded or not, are restored at start by
// CollectionRecords, since the world map counts them all.
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/collection/DinosaurCaptureDataSO.h"
#include "game/core/ISaveable.h"
#include "game/core/SaveableEntity.h"

namespace game {

class Dinosaur;

class CollectionManager : public engine::Component, public ISaveable {
public:
    // The manager of the loaded level, or null.
    static CollectionManager* Instance();

    engine::Ref<DinosaurCaptureDataSO> dinosaurCaptureDataSO;  // authored
    engine::Ref<SaveableEntity> saveableEntity;                // found on the same object

    DinosaurCaptureDataSO* DataSO() const { return dinosaurCaptureDataSO.Get(); }

    // A dinosaur was delivered into a pen: its species is caught.
    void CheckDinoCatch(Dinosaur* dinosaur);

    engine::nrbf::Value CaptureState() override;
    // A DinosaurCaptureData array; anything else (null included) throws.
    void RestoreState(const engine::nrbf::Value& state) override;
    // The same for a level's asset that has no manager loaded.
    static void RestoreInto(DinosaurCaptureDataSO& asset, const engine::nrbf::Value& state);

    CollectionManager() = default;
    CollectionManager(const CollectionManager& other)
        : engine::Component(other), ISaveable(), dinosaurCaptureDataSO(other.dinosaurCaptureDataSO) {}
    ~CollectionManager() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "CollectionManager"; }

private:
    bool listening_ = false;
};

}  // namespace game
