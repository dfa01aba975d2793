#pragma once
// Animator controllers for scenes whose animators only need to take the
// parameters their components drive: the parameters on one layer holding a
// single state. Engine types only, so tests and benchmarks of any module
// may use it.
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace testsupport {

inline engine::AnimatorParameter AnimParam(const char* name, engine::AnimatorParameterType type) {
    engine::AnimatorParameter p;
    p.name = name;
    p.type = type;
    return p;
}

inline engine::AnimatorState AnimState(const char* name, const char* clip = "", bool loop = true) {
    engine::AnimatorState s;
    s.name = name;
    s.clip = clip;
    s.loop = loop;
    return s;
}

// `parameters` on one layer with the one `state` (an empty looping "Idle" unless given).
inline engine::AnimatorController OneStateController(std::vector<engine::AnimatorParameter> parameters,
                                                     engine::AnimatorState state = AnimState("Idle")) {
    engine::AnimatorController c;
    c.parameters = std::move(parameters);
    engine::AnimatorLayer layer;
    layer.states = {std::move(state)};
    c.layers = {std::move(layer)};
    return c;
}

}  // namespace testsupport
