#pragma once
// ISpecialMount: a tamed special (alpha) dinosaur as the keeper takes it for
// its new mount. Besides the seat values every mount hands over, the keeper
// needs the object itself, the kind it is, a way to stop it walking while the
// keeper jumps on, and a way to strip its own behaviour once it is a mount.
// The dinosaur's component implements it; the keeper's folder comes before
// the dinosaurs' and never names their classes.
#include "game/core/SpecialDinosaurType.h"
#include "game/player/MountSource.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

class ISpecialMount : public MountSource {
public:
    virtual engine::Component& MountComponent() = 0;  // the dinosaur's own component
    virtual engine::GameObject& MountObject() = 0;    // the dinosaur's root object
    virtual SpecialDinosaurType MountSpecialType() const = 0;
    // Its navigation agent stops steering it.
    virtual void StopMountAgent() = 0;
    // Removes the character collider, the agent, the brain and the dinosaur
    // component; the object stays as a bare mount.
    virtual void RemoveDinosaurBehaviour() = 0;
};

}  // namespace game
