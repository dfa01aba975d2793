#pragma once
// Dinosaurs for the benchmark scenes, made the way the content makes them:
// the dinosaur with its agent, a switched-off obstacle and its brain on the
// object, a model with an animator as a child.
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurData.h"
#include "tests/support/Animators.h"

namespace benchsupport {

// A species that walks at 2 m/s, runs at `runSpeed`, takes alarm at 6 m and
// pauses 0.5 to 2 s at each point of its loop.
inline game::DinosaurData Species(game::DinosaurType type, float runSpeed) {
    game::DinosaurData s;
    s.type = type;
    s.health = 10.0f;
    s.speed = 2.0f;
    s.runSpeed = runSpeed;
    s.acceleration = 4.0f;
    s.alertDistance = 6.0f;
    s.stopDstToPlayer = 11.0f;
    s.idleWaitTimeMin = 0.5f;
    s.idleWaitTimeMax = 2.0f;
    return s;
}

// The parameters a brain drives (and `more`), on an empty looping state.
inline engine::AnimatorController DinoController(std::vector<engine::AnimatorParameter> more = {}) {
    using engine::AnimatorParameterType;
    std::vector<engine::AnimatorParameter> parameters = {testsupport::AnimParam("isMoving", AnimatorParameterType::Bool),
                                                         testsupport::AnimParam("velocity", AnimatorParameterType::Float),
                                                         testsupport::AnimParam("isSleeping", AnimatorParameterType::Bool)};
    parameters.insert(parameters.end(), more.begin(), more.end());
    return testsupport::OneStateController(std::move(parameters));
}

struct BenchDino {
    engine::GameObject* object = nullptr;
    game::Dinosaur* dino = nullptr;
    game::DinosaurBrain* brain = nullptr;
};

// A dinosaur at `at`, walking the loop under `pattern` when there is one.
// Its brain runs without a camera. Left switched off for the caller to add
// to; FinishDino gives it its model and switches it on.
inline BenchDino StartDino(glm::vec3 at, game::DinosaurData* species, engine::GameObject* pattern) {
    BenchDino d;
    d.object = engine::GameObject::Create("Dino");
    d.object->SetActive(false);
    d.object->transform().SetPosition(at);
    d.dino = d.object->AddComponent<game::Dinosaur>();
    d.dino->baseData = species;
    auto* agent = d.object->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.4f;
    agent->stoppingDistance = 0.3f;
    d.object->AddComponent<engine::NavMeshObstacle>()->SetEnabled(false);
    d.brain = d.object->AddComponent<game::DinosaurBrain>();
    d.brain->onScreen = true;
    if (pattern) d.brain->patternPointsParent = &pattern->transform();
    return d;
}

inline void FinishDino(const BenchDino& d, engine::AnimatorController* controller) {
    engine::GameObject::Create("Model", d.object)->AddComponent<engine::Animator>()->SetController(controller);
    d.object->SetActive(true);
}

}  // namespace benchsupport
