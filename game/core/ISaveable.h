#pragma once
// A component whose state goes into the save file: it hands out one record
// (a value the save format can hold) and takes it back.
#include "engine/serial/NrbfValue.h"

namespace game {

class ISaveable {
public:
    virtual ~ISaveable() = default;
    virtual engine::nrbf::Value CaptureState() = 0;
    // Throws (engine::nrbf::NrbfError or std::runtime_error) when the record does not fit.
    virtual void RestoreState(const engine::nrbf::Value& state) = 0;
};

}  // namespace game
