#include "game/collection/CollectionManager.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/SavingLoadingManager.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/park/Enclosure.h"

namespace game {
namespace {
engine::Ref<CollectionManager> instance;
}

// A world torn down without lifecycle calls must not leave the handler behind.
CollectionManager::~CollectionManager() { OnDisable(); }

CollectionManager* CollectionManager::Instance() { return instance.Get(); }

// The collection is current before any other part of the level reads it
// (the board's slots, the areas waiting for a catch).
void CollectionManager::Awake() {
    saveableEntity = gameObject().GetComponent<SaveableEntity>();
    instance = this;
    if (!dinosaurCaptureDataSO) engine::Log::Error("The collection manager has no capture data", this);
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity)
        saves->RestoreStateObject(*saveableEntity, *this);
}

void CollectionManager::OnEnable() {
    if (listening_) return;
    listening_ = true;
    Enclosure::OnCatch().Add(this, &CollectionManager::CheckDinoCatch);
}

void CollectionManager::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    Enclosure::OnCatch().Remove(this, &CollectionManager::CheckDinoCatch);
}

void CollectionManager::OnDestroy() {
    OnDisable();
    if (instance.Get() == this) instance.Reset();
}

void CollectionManager::CheckDinoCatch(Dinosaur* dinosaur) {
    if (!dinosaur || !dinosaurCaptureDataSO || !dinosaurCaptureDataSO->OnCatch(dinosaur->Type())) return;
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
}

engine::nrbf::Value CollectionManager::CaptureState() {
    if (!dinosaurCaptureDataSO) return engine::nrbf::ToArray(std::vector<DinosaurCaptureData>{});
    return engine::nrbf::ToArray(dinosaurCaptureDataSO->dinosaurCaptureDatas);
}

void CollectionManager::RestoreInto(DinosaurCaptureDataSO& asset, const engine::nrbf::Value& state) {
    // The game always writes an array (an empty one at the least): a null
    // record is as unusable as one of another shape.
    if (state.IsNull()) throw engine::nrbf::NrbfError("DinosaurCaptureData[]: expected an array, found null");
    asset.Restore(engine::nrbf::FromArray<DinosaurCaptureData>(state));
}

void CollectionManager::RestoreState(const engine::nrbf::Value& state) {
    if (dinosaurCaptureDataSO) RestoreInto(*dinosaurCaptureDataSO, state);
    else RestoreInto(*std::make_unique<DinosaurCaptureDataSO>(), state);  // still refuses a record that does not fit
}

}  // namespace game
