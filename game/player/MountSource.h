#pragma once
// MountSource: what a dinosaur on a mount object hands to its RidingDino: the
// seat height, the seat, the animator and the body's renderer. The dinosaur
// itself lives further up the game's folders; the mount only needs these.
namespace engine {
class Animator;
class Renderer;
class Transform;
}  // namespace engine

namespace game {

class MountSource {
public:
    virtual ~MountSource() = default;
    virtual float MountJumpHeight() const = 0;
    virtual engine::Transform* MountSeat() const = 0;
    virtual engine::Animator* MountAnimator() const = 0;
    virtual engine::Renderer* MountRenderer() const = 0;
};

}  // namespace game
