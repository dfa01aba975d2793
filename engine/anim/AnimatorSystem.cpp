#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

AnimatorSystem::AnimatorSystem(World&) {}

void AnimatorSystem::Add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) { std::erase(animators_, &animator); }

void AnimatorSystem::FrameUpdate(float dt) {
    // Events may enable or disable animators; walk a copy and skip those that
    // were switched off on the way.
    snapshot_ = animators_;
    for (Animator* a : snapshot_)
        if (a->isActiveAndEnabled()) a->Update(dt);
}

}  // namespace engine
