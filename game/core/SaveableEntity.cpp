/*
 * Gathers the records of an object's saveable components into one map and later hands each record
 * back to the component whose type name it is filed under. Capture and restore share that type
 * name as their only link.
 */
#include "game/core/SaveableEntity.h"

#include "engine/scene/World.h"
#include "game/core/ISaveable.h"

namespace game {

void SaveableEntity::ResetId() { _id = UniqueID::NewRandom(); }

// The entity holding the candidate counts too: an identifier nobody uses gives 0 and a shared one
// gives 2 or more, and both return false.
bool SaveableEntity::IsUnique(const std::string& candidate) const {
    int count = 0;
    for (auto* entity : world().FindObjectsOfType<SaveableEntity>(true))
        if (entity->Id() == candidate) ++count;
    return count == 1;
}

engine::nrbf::StringMap SaveableEntity::CaptureState() const {
    engine::nrbf::StringMap state;
    for (const auto& component : gameObject().components())
        if (auto* saveable = dynamic_cast<ISaveable*>(component.get()))
            state.Set(component->TypeName(), saveable->CaptureState());
    return state;
}

void SaveableEntity::RestoreState(const engine::nrbf::Value& state) {
    engine::nrbf::StringMap map = engine::nrbf::StringMap::FromValue(state);
    // By index: a restore may add components to the object.
    const auto& components = gameObject().components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* saveable = dynamic_cast<ISaveable*>(components[i].get());
        if (!saveable) continue;
        // A component without a record keeps the state it has.
        if (const auto* record = map.Find(components[i]->TypeName())) saveable->RestoreState(*record);
    }
}

}  // namespace game
