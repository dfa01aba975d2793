#include "game/ui/TutorialMoney.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "game/core/SavingLoadingManager.h"

namespace game {

void TutorialMoney::Awake() {
    triggerCollider = GetComponent<engine::Collider>();
    saveableEntity = GetComponent<SaveableEntity>();
    // Restored here, before the coin can be picked up: the level's objects
    // are created after the save manager's start-up restore.
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) {
        try {
            saves->RestoreStateObject(*saveableEntity);
        } catch (const std::exception& e) {
            engine::Log::Error(gameObject().Path() + ": the saved record of this coin cannot be read (" + e.what() + ")", this);
        }
    }
    if (isCollected) {
        world().Destroy(&gameObject());
        return;
    }
    if (triggerCollider) triggerCollider->SetEnabled(true);
}

void TutorialMoney::Save() {
    isCollected = true;
    if (auto* saves = SavingLoadingManager::Instance(); saves && saveableEntity) saves->CaptureStateObject(*saveableEntity);
    if (!OthersLeft()) onAllCollected.Invoke();
}

bool TutorialMoney::OthersLeft() const {
    const engine::Transform* parent = transform().parent();
    if (!parent) return false;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        const engine::GameObject& sibling = parent->GetChild(i)->gameObject();
        if (&sibling == &gameObject() || sibling.IsDestroyPending()) continue;
        if (const auto* coin = sibling.GetComponent<TutorialMoney>(); coin && !coin->isCollected) return true;
    }
    return false;
}

engine::nrbf::Value TutorialMoney::CaptureState() {
    SaveData d;
    d.isCollected = isCollected;
    return engine::nrbf::ToRecord(d);
}

void TutorialMoney::RestoreState(const engine::nrbf::Value& state) {
    // Assigned only once decoding succeeds: a throw leaves the flag as it was, and Awake goes on
    // with it.
    isCollected = engine::nrbf::FromRecord<SaveData>(state).isCollected;
}

}  // namespace game
