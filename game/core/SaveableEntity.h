#pragma once
// SaveableEntity: marks an object whose saveable components are saved under
// the object's identifier. The entity's state is a map from each saveable
// component's class name to that component's record.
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
    // components of the same class the later one's record is kept.
    engine::nrbf::StringMap CaptureState() const;
    // state must be an entity state map; each saveable component with a record
    // under its class name restores itself, in component order. A record that
    // does not fit throws, and the components after it are not restored.
    void RestoreState(const engine::nrbf::Value& state);
};

}  // namespace game
