#pragma once
// AnimatorSystem: advances every active and enabled Animator of a world in the
// frame loop's animation hook (after Update, before routines and LateUpdate).
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Animator;

class AnimatorSystem : public WorldSystem {
public:
    explicit AnimatorSystem(World& world);
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void FrameUpdate(float dt) override;
    size_t Count() const { return animators_.size(); }

private:
    std::vector<Animator*> animators_;
    std::vector<Animator*> snapshot_;  // reused each frame, so a steady frame allocates nothing
};

}  // namespace engine
