#pragma once
// IState: one behaviour of a dinosaur's brain. Enter runs once when the state
// becomes current, Execute once per frame while it is, Exit once when it is
// replaced. A state may change the brain's state from Enter or Execute; it
// stays alive until that call returns (and for as long as a routine it
// started still holds it), so the code after the change may still touch it.
namespace game {

class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Execute() = 0;
    virtual void Exit() = 0;
    // The class name, for the debug label and the state dump.
    virtual const char* Name() const = 0;
    // Whether the brain keeps running this state while its model is off
    // screen (a follower must keep up with the keeper, a dinosaur jumping
    // into an enclosure must land).
    virtual bool RunsOffScreen() const { return false; }
};

}  // namespace game
