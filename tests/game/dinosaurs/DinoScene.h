/*
 * Sets up the engine's global settings and shared assets in the fixture's constructor, after which
 * a test builds the ground, the loops, the keeper and the dinosaurs in that rough order. MakeDino
 * wires one dinosaur together and returns plain pointers to its parts, through which tests read
 * and change it. Time passes only when a test calls Step, Run or RunUntil, with steps of Dt, and
 * the random numbers are seeded, so runs repeat. Dinosaurs share the animator controllers, the
 * body material and, by default, the species data, so a change to one of these reaches them all.
 * ErrorLog stands apart and listens to the engine's log.
 */
#pragma once
// A small wild land for dinosaurs: a flat navigation mesh of 80 x 80 around
// the origin, a keeper on the "Player" layer that tests move by hand, and a
// builder of dinosaurs laid out the way the content lays them out (the
// dinosaur, its agent, obstacle and collider, the brain and the respawner on
// the object; the model with its animator, the eyes and the overhead
// interface as children), each with a loop of pattern points.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/content/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/core/BusSystem.h"
#include "game/core/Constants.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurBrain.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/dinosaurs/DinosaurUI.h"
#include "game/dinosaurs/Respawner.h"
#include "support/Animators.h"
#include "support/SceneGlobals.h"

namespace game::test {

using namespace engine;

// Records the errors logged while it lives.
class ErrorLog {
public:
    ErrorLog() {
        // The callback holds this object's address, so the recorder must stay where it is, and the
        // destructor has to remove the sink before the lines go away.
        id_ = Log::AddSink([this](const LogLine& line) {
            if (line.level == LogLevel::Error) lines.push_back(line.text);
        });
    }
    ~ErrorLog() { Log::RemoveSink(id_); }
    int Count(const std::string& text) const {
        int n = 0;
        // Only a line whose whole text equals the argument counts; a message with anything added
        // to it does not.
        for (auto& l : lines) n += l == text ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;

private:
    int id_ = 0;
};

// Handles to one dinosaur, free to copy, since they own nothing. They are valid only while the
// object lives, and pattern is null for a dinosaur without a loop.
struct Dino {
    GameObject* object = nullptr;
    Dinosaur* dino = nullptr;
    DinosaurBrain* brain = nullptr;
    NavMeshAgent* agent = nullptr;
    Respawner* respawner = nullptr;
    DinosaurUI* ui = nullptr;
    Animator* bar = nullptr;  // the health bar's animator
    GameObject* pattern = nullptr;
};

class DinoScene : public ::testing::Test {
protected:
    static constexpr float Dt = 0.02f;
    static constexpr int PlayerLayer = 7;

    DinoScene() {
        Layers::Set(PlayerLayer, "Player");
        // Tests move objects through their transforms, and this lets physics see the new positions
        // without an explicit sync. It is a global switch, so the destructor turns it off again.
        Physics::autoSyncTransforms = true;
        Random::InitState(7);
        bus = std::make_unique<BusSystem>();
        // Past the opening tutorial unless a test says otherwise.
        Preferences::SetInt(Constants::IsFirstVisitorLeaved, 1);

        using testsupport::AnimParam;
        dinoController = testsupport::OneStateController({AnimParam("isMoving", AnimatorParameterType::Bool),
                                                          AnimParam("velocity", AnimatorParameterType::Float),
                                                          AnimParam("isSleeping", AnimatorParameterType::Bool)},
                                                         testsupport::AnimState("Idle", "idle"));
        barController = testsupport::OneStateController({AnimParam("time", AnimatorParameterType::Float),
                                                         AnimParam("isFinished", AnimatorParameterType::Bool)},
                                                        testsupport::AnimState("Fill", "fill", false));

        data = Species(DinosaurType::Velociraptor, 10.0f);
        body.name = "Body";
        body.SetFloat(Dinosaur::FresnelPower, 0.0f);
    }

    ~DinoScene() override { Physics::autoSyncTransforms = false; }

    // The caller must keep the result alive as long as any dinosaur made from it, because MakeDino
    // passes on only the raw pointer. The alert distance of 5 is below the stopping distance of
    // 12, so a flight that has begun does not end at the distance where it started.
    std::unique_ptr<DinosaurData> Species(DinosaurType type, float health) {
        auto d = std::make_unique<DinosaurData>();
        d->type = type;
        d->health = health;
        d->speed = 2.0f;
        d->runSpeed = 6.0f;
        d->acceleration = 4.0f;
        d->alertDistance = 5.0f;
        d->stopDstToPlayer = 12.0f;
        d->followerSpeed = 4.0f;
        d->followerAngularSpeed = 360.0f;
        d->followerStoppingDistance = 1.5f;
        return d;
    }

    void Ground(float half = 40.0f) {
        GameObject* g = GameObject::Create("WildGround");
        // The box is 0.2 thick, so with its centre at -0.1 its top lies at y = 0, the height at
        // which tests place things.
        g->transform().SetPosition({0, -0.1f, 0});
        auto* s = g->AddComponent<NavMeshSurface>();
        s->size = {half * 2, 0.2f, half * 2};
        // The surface must exist with its size set before the mesh is built from it.
        NavMesh::Build();
    }

    // Each call makes a new keeper and redirects the member to it; an earlier one stays in the
    // world unless the test destroys it.
    GameObject* Keeper(glm::vec3 at) {
        keeper = GameObject::Create("Keeper");
        keeper->SetTag("Player");
        keeper->SetLayer(PlayerLayer);
        keeper->transform().SetPosition(at);
        keeper->AddComponent<SphereCollider>()->radius = 0.5f;
        return keeper;
    }
    // Needs an earlier call of Keeper, as the pointer is null until then.
    void MoveKeeper(glm::vec3 to) { keeper->transform().SetPosition(to); }

    // A loop of points as children of a parent at the origin.
    GameObject* Pattern(const std::vector<glm::vec3>& points, const std::string& name = "Pattern") {
        GameObject* parent = GameObject::Create(name);
        // The order of the children is the order of the loop. An empty list gives a parent without
        // children, which is not the same as passing no pattern.
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* p = GameObject::Create("P" + std::to_string(i), parent);
            p->transform().SetPosition(points[i]);
        }
        return parent;
    }

    static std::vector<glm::vec3> Square(glm::vec3 centre, float half) {
        // The corners follow each other around the edge, so neighbours in the list are one side
        // apart and never a diagonal: half 4 gives sides of 8.
        return {centre + glm::vec3(half, 0, half), centre + glm::vec3(-half, 0, half), centre + glm::vec3(-half, 0, -half),
                centre + glm::vec3(half, 0, -half)};
    }

    Dino MakeDino(glm::vec3 at, GameObject* pattern, const DinosaurData* species = nullptr, bool special = false,
                  const std::string& name = "Raptor") {
        Dino d;
        d.pattern = pattern;
        d.object = GameObject::Create(name);
        // Inactive until everything is wired, so that components start with their references in
        // place.
        d.object->SetActive(false);
        d.object->transform().SetPosition(at);
        d.dino = d.object->AddComponent<Dinosaur>();
        // The field takes a pointer that is not const, hence the cast. A write through it would
        // change the species for every dinosaur that shares it.
        d.dino->baseData = const_cast<DinosaurData*>(species ? species : data.get());
        d.dino->isSpecialDino = special;
        if (special) d.dino->specialDinoType = SpecialDinosaurType::Velociraptor;
        d.agent = d.object->AddComponent<NavMeshAgent>();
        d.agent->radius = 0.4f;
        d.agent->stoppingDistance = 0.3f;
        auto* obstacle = d.object->AddComponent<NavMeshObstacle>();
        // The obstacle and the character controller start switched off, which leaves the agent to
        // move the dinosaur.
        obstacle->SetEnabled(false);
        auto* cc = d.object->AddComponent<CharacterController>();
        cc->SetEnabled(false);
        d.brain = d.object->AddComponent<DinosaurBrain>();
        if (pattern) d.brain->patternPointsParent = &pattern->transform();
        d.respawner = d.object->AddComponent<Respawner>();
        d.respawner->respawnTime = 5.0f;
        d.respawner->scaleGrowTime = 1.0f;
        d.respawner->bounceStartTime = 0.5f;

        // Created before the other children, since tests reach the model as child 0.
        GameObject* model = GameObject::Create("Model", d.object);
        model->AddComponent<Animator>()->SetController(&dinoController);
        auto* r = model->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(&body);
        d.dino->rend = r;
        GameObject* eyes = GameObject::Create("Eyes", d.object);
        eyes->transform().SetLocalScale(glm::vec3(0.3f));
        d.dino->eyes = eyes;
        GameObject* collider = GameObject::Create("Taming", d.object);
        d.dino->tamingCollider = collider->AddComponent<SphereCollider>();

        GameObject* uiObject = GameObject::Create("UI", d.object);
        GameObject* panel = GameObject::Create("Panel", uiObject);
        GameObject* bar = GameObject::Create("HealthBar", panel);
        GameObject* target = GameObject::Create("Target", panel);
        target->transform().SetLocalScale(glm::vec3(2.0f));
        GameObject* noCage = GameObject::Create("NoCage", panel);
        noCage->SetActive(false);
        GameObject* hearts = GameObject::Create("Hearts", uiObject);
        hearts->SetActive(false);
        d.bar = bar->AddComponent<Animator>();
        d.bar->SetController(&barController);
        d.ui = uiObject->AddComponent<DinosaurUI>();
        d.ui->healthBar = bar;
        d.ui->targetImage = target;
        d.ui->noCageIcon = noCage;
        d.ui->healthAnimator = d.bar;
        d.ui->heartFollow = hearts;

        // Last of all, because activation starts the components and they may look up any of the
        // parts above.
        d.object->SetActive(true);
        return d;
    }

    void Run(double seconds) { world.Run(seconds, Dt); }
    void Step() { world.Step(Dt); }
    template <class Pred> bool RunUntil(Pred done, double limit) {
        // The condition is tested before each step, so one that already holds costs no time. The
        // test after the loop covers the last step taken, which would otherwise go unseen.
        for (double t = 0; t < limit; t += Dt) {
            if (done()) return true;
            world.Step(Dt);
        }
        return done();
    }
    // Height is left out, so an offset between a dinosaur's origin and the ground does not count
    // as distance.
    static float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

    World world;
    std::unique_ptr<BusSystem> bus;
    AnimatorController dinoController;
    AnimatorController barController;
    Material body;
    // Dinosaurs made without a species point at this object, so replacing it during a test would
    // leave them with a dangling pointer.
    std::unique_ptr<DinosaurData> data;
    GameObject* keeper = nullptr;
    testsupport::SceneGlobals globals;
};

}  // namespace game::test
