#include "game/core/SaveableEntity.h"

#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/serial/NrbfWriter.h"
#include "game/core/ISaveable.h"

namespace game {

namespace {
// Whether the save writer can write the value again, as a map's value the way
// the save holds it: a record the reader took but the writer refuses would
// stop every later save, so it is not kept.
bool Writable(const engine::nrbf::Value& value, std::string& why) {
    try {
        engine::nrbf::StringMap probe;
        probe.Set("record", value);
        (void)engine::nrbf::NrbfWriter::Write(probe.ToValue());
        return true;
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
}
}  // namespace

void SaveableEntity::ResetId() { _id = UniqueID::NewRandom(); }

// The entity holding the candidate counts too: an identifier nobody uses gives 0 and a shared one
// gives 2 or more, and both return false.
bool SaveableEntity::IsUnique(const std::string& candidate) const {
    int count = 0;
    for (auto* entity : world().FindObjectsOfType<SaveableEntity>(true))
        if (entity->Id() == candidate) ++count;
    return count == 1;
}

engine::nrbf::StringMap SaveableEntity::CaptureFresh() const {
    engine::nrbf::StringMap state;
    for (const auto& component : gameObject().components())
        if (auto* saveable = dynamic_cast<ISaveable*>(component.get()))
            state.Set(component->TypeName(), saveable->CaptureState());
    return state;
}

engine::nrbf::StringMap SaveableEntity::CaptureState() const {
    engine::nrbf::StringMap state;
    for (const auto& component : gameObject().components()) {
        auto* saveable = dynamic_cast<ISaveable*>(component.get());
        if (!saveable) continue;
        const std::string type = component->TypeName();
        engine::nrbf::Value fresh = saveable->CaptureState();
        if (auto it = kept_.find(type); it != kept_.end()) {
            if (fresh.Equals(it->second.baseline)) {
                state.Set(type, it->second.raw);
                continue;
            }
            kept_.erase(it);  // the component has moved on: its own record counts now
        }
        state.Set(type, std::move(fresh));
    }
    return state;
}

engine::nrbf::Value SaveableEntity::CaptureValue() const {
    if (keptWhole_) {
        if (CaptureFresh().ToValue().Equals(keptWhole_->baseline)) return keptWhole_->raw;
        keptWhole_.reset();
    }
    return CaptureState().ToValue();
}

void SaveableEntity::RestoreState(const engine::nrbf::Value& state) {
    // By index: a restore may add components to the object.
    const auto& components = gameObject().components();
    for (size_t i = 0; i < components.size(); ++i)
        if (dynamic_cast<ISaveable*>(components[i].get())) RestoreComponent(*components[i], state);
}

bool SaveableEntity::RestoreComponent(engine::Component& component, const engine::nrbf::Value& state) {
    auto* saveable = dynamic_cast<ISaveable*>(&component);
    if (!saveable) return false;
    const std::string type = component.TypeName();
    std::vector<std::pair<std::string, engine::nrbf::Value>> pairs;
    try {
        pairs = engine::nrbf::StringMap::Pairs(state);
    } catch (const std::exception& e) {
        KeepWhole(state, e.what(), type);
        return false;
    }
    const engine::nrbf::Value* record = nullptr;
    int copies = 0;
    bool differ = false;
    for (const auto& [key, value] : pairs) {
        if (key != type) continue;
        ++copies;
        if (!record) record = &value;
        else if (!value.Equals(*record)) differ = true;
    }
    if (!record) return false;
    if (differ) {
        Keep(component, *record, "it appears " + std::to_string(copies) + " times with different values");
        return false;
    }
    try {
        saveable->RestoreState(*record);
    } catch (const std::exception& e) {
        Keep(component, *record, e.what());
        return false;
    }
    kept_.erase(type);  // a record that fits replaces one kept before
    return true;
}

void SaveableEntity::Keep(engine::Component& component, const engine::nrbf::Value& raw, const std::string& why) {
    const std::string type = component.TypeName();
    const std::string where = gameObject().Path() + " (" + Id() + "): the saved \"" + type + "\" record ";
    std::string writeError;
    if (!Writable(raw, writeError)) {
        engine::Log::Error(where + "cannot be used (" + why + ") nor written again (" + writeError +
                               "); the component starts as authored and saves its own record",
                           this);
        kept_.erase(type);
        return;
    }
    kept_[type] = Kept{raw, dynamic_cast<ISaveable&>(component).CaptureState()};
    engine::Log::Error(where + "cannot be used (" + why +
                           "); the component starts as authored and the record is kept as it was until the "
                           "component changes",
                       this);
}

void SaveableEntity::KeepWhole(const engine::nrbf::Value& raw, const std::string& why, const std::string& typeName) {
    const std::string where = gameObject().Path() + " (" + Id() + "): the saved state ";
    std::string writeError;
    if (!Writable(raw, writeError)) {
        engine::Log::Error(where + "is not a map of component records (" + why + ") and cannot be written again (" +
                               writeError + "); \"" + typeName + "\" starts as authored",
                           this);
        keptWhole_.reset();
        return;
    }
    // Taken again at each component's attempt, so the baseline includes
    // every component that has been set up by now.
    keptWhole_ = Kept{raw, CaptureFresh().ToValue()};
    engine::Log::Error(where + "is not a map of component records (" + why + "); \"" + typeName +
                           "\" starts as authored and the state is kept as it was until the object changes",
                       this);
}

}  // namespace game
