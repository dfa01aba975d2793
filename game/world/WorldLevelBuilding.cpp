#include "game/world/WorldLevelBuilding.h"

#include "engine/serial/RecordCodec.h"
#include "game/core/SavingLoadingManager.h"

namespace game {

void WorldLevelBuilding::Awake() { Restore(); }

void WorldLevelBuilding::Restore() {
    if (restored_) return;
    restored_ = true;
    saveableEntity = gameObject().GetComponent<SaveableEntity>();
    if (requirementToCatch == 0) isPurchased = true;
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity)
        saves->RestoreStateObject(*saveableEntity, *this);
}

bool WorldLevelBuilding::CheckUnlocked(const ::game::DinosaurCaptureDataSO* collection) {
    const int32_t caught = collection ? collection->CatchedDinosaurCount() : 0;
    const bool met = caught >= requirementToCatch;
    if (met && lockedItem) lockedItem->SetActive(false);
    return met;
}

bool WorldLevelBuilding::IsPurchased() {
    Restore();
    return isPurchased;
}

void WorldLevelBuilding::Purchase() {
    Restore();
    isPurchased = true;
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
}

engine::nrbf::Value WorldLevelBuilding::CaptureState() {
    SaveData d;
    // Whether or not the building has been created yet.
    d.isPurchased = isPurchased || requirementToCatch == 0;
    return engine::nrbf::ToRecord(d);
}

// A bought level is never taken back, and one that requires nothing is
// bought whatever the record says.
void WorldLevelBuilding::RestoreState(const engine::nrbf::Value& state) {
    const SaveData d = engine::nrbf::FromRecord<SaveData>(state);
    isPurchased = d.isPurchased || isPurchased || requirementToCatch == 0;
}

}  // namespace game
