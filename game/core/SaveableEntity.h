#pragma once
// SaveableEntity: marks an object whose saveable components are saved under
// the object's identifier. The entity's state is a map from each saveable
// component's class name to that component's record.
//
// Each component takes its own record: one that does not fit costs only that
// component, which keeps its state as it was. Such a record is logged with the
// entity and the component and kept: the entity's captures hand it back
// unchanged for as long as the component's own state is still what it was
// when the record was refused, so a later save never writes that
// component's defaults over what the file held (a newer build may read it).
// Once the component's state changes, its fresh record is what is saved.
#include <map>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/NrbfValue.h"
#include "engine/serial/StringMap.h"
#include "game/core/UniqueID.h"

namespace game {

class SaveableEntity : public engine::Component {
public:
    UniqueID _id;  // authored

    const std::string& Id() const { return _id.Value; }
    // Gives the object a fresh random identifier (an editing aid).
    void ResetId();
    // True when exactly one loaded entity, active or not, has this identifier.
    bool IsUnique(const std::string& candidate) const;

    // Every saveable component's record, in component order; of two
    // components of the same class the later one's record is kept. A record
    // kept aside (above) stands in for its component's until that changes.
    engine::nrbf::StringMap CaptureState() const;
    // What goes into the save map: CaptureState, or the saved state as it
    // was when it was not a map of records at all and nothing changed since.
    engine::nrbf::Value CaptureValue() const;
    // Every saveable component with a record under its class name restores
    // itself, in component order, each on its own (RestoreComponent).
    void RestoreState(const engine::nrbf::Value& state);
    // Restores one component from an entity state: true when it took a
    // record. No record leaves it as it is; a record that does not fit (or
    // that appears twice with different values) is logged and kept aside,
    // and the component keeps its state. Never throws for a record.
    bool RestoreComponent(engine::Component& component, const engine::nrbf::Value& state);
    // Whether a record of this component is kept aside now.
    bool KeepsRecordOf(const std::string& typeName) const { return kept_.count(typeName) > 0; }

private:
    struct Kept {
        engine::nrbf::Value raw;       // the record as the file held it
        engine::nrbf::Value baseline;  // the component's own record when it was refused
    };
    void Keep(engine::Component& component, const engine::nrbf::Value& raw, const std::string& why);
    void KeepWhole(const engine::nrbf::Value& raw, const std::string& why, const std::string& typeName);
    engine::nrbf::StringMap CaptureFresh() const;

    mutable std::map<std::string, Kept> kept_;
    mutable std::optional<Kept> keptWhole_;
};

}  // namespace game
