#pragma once
// A landmark that a bought tile wakes up: its discovery volume switches on
// unless it is discovered already.
namespace game {

class IPointOfInterest {
public:
    virtual ~IPointOfInterest() = default;
    virtual void Activate() = 0;
};

}  // namespace game
