/*
 * Builds the setting for charm tests: FakeDino fills its charm up to its health, FakeGate says
 * which species are bought, and CharmScene joins them to a working Player, PlayerFOV and
 * TeamManager. A hit goes from the view's targets through Player to FakeDino::TakeDamage, and a
 * taming hit goes on to the team, which answers with JoinTeam. A test calls MakeKeeper first, then
 * places dinosaurs and steps the world. Layer collisions and the follower-count event outlive a
 * single test, so the fixture resets the one and unsubscribes from the other.
 */
#pragma once
// A keeper with its view, team and charm attack on open ground, stand-in wild
// dinosaurs (spheres on the wild layer that count what the keeper does to
// them), walls on an obstacle layer and a species gate with chosen species
// bought. Frames are stepped on the virtual clock at the physics step.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/World.h"
#include "game/core/BusSystem.h"
#include "game/player/ICharmTarget.h"
#include "game/player/Player.h"
#include "game/player/PlayerFOV.h"
#include "game/player/SpeciesGate.h"
#include "game/player/TeamManager.h"

namespace game::test {

// These are layer indices; the view's masks need bits, so 3 becomes 1 << 3 = 8 and 10 becomes 1 <<
// 10 = 1024.
constexpr int kWildLayer = 3;
constexpr int kObstacleLayer = 10;

// A wild dinosaur as the keeper sees it: charm arithmetic and marking only.
class FakeDino : public engine::Component, public ICharmTarget {
public:
    DinosaurType type = DinosaurType::TRex;
    float health = 10.0f;
    float charm = 0.0f;
    bool dead = false, special = false;
    bool targeted = false, circle = false, healthBar = false, noCage = false, draining = false;
    int hits = 0, joined = 0, lostSight = 0;

    engine::GameObject& CharmObject() override { return gameObject(); }
    DinosaurType CharmType() const override { return type; }
    bool IsDead() const override { return dead; }
    bool IsSpecialDino() const override { return special; }
    // Charm counts upward, so this starts at 0 and reaches Health() when the dinosaur is tamed.
    float CurrentHealth() const override { return charm; }
    float Health() const override { return health; }
    // Charm is capped at health: with health 10 and damage 3 it goes 3, 6, 9, 10, and the fourth
    // hit tames. The dead flag is set before AddTeam because joining clears it again; set
    // afterwards, it would mark a follower as dead. If the team refuses, the flag stays set.
    void TakeDamage(float damage) override {
        ++hits;
        charm = std::min(charm + damage, health);
        if (charm >= health && !dead) {
            dead = true;  // tamed: off the wild layer, into the team
            // A follower is no longer dead, so it is the change of layer that keeps it out of the
            // view's target mask.
            gameObject().SetLayer(13);
            if (auto* team = TeamManager::instance()) team->AddTeam(*this);
        }
    }
    void MarkTargeted() override { targeted = circle = healthBar = true, draining = false, noCage = false; }
    // Draining starts only if there is charm to lose. Unlike LoseSight, this also hides the health
    // bar and leaves the no-cage icon alone, so a test can tell from the flags which of the two
    // was called.
    void UnmarkTargeted() override {
        targeted = circle = healthBar = false;
        draining = charm > 0;
    }
    void LoseSight() override {
        ++lostSight;
        targeted = circle = noCage = false;
        draining = charm > 0;
    }
    void ShowNoCageIcon() override { noCage = true; }
    void JoinTeam() override {
        ++joined;
        dead = false;
    }
    std::string TypeName() const override { return "FakeDino"; }
};

// The species gate with a chosen set bought.
class FakeGate : public engine::Component, public ISpeciesGate {
public:
    // Looked up anew on each question, so a test can buy a species in the middle of a run.
    std::set<DinosaurType> bought;
    bool IsSpeciesPurchased(DinosaurType t) const override { return bought.count(t) > 0; }
};

class CharmScene : public ::testing::Test {
protected:
    // World and bus are members, so they exist before this body creates the gate object. TRex, the
    // default type of a FakeDino, starts out bought.
    CharmScene() {
        engine::Physics::ResetLayerCollisions();
        gate = engine::GameObject::Create("Gate")->AddComponent<FakeGate>();
        gate->bought = {DinosaurType::TRex};
        SpeciesGate::Register(gate);
    }
    ~CharmScene() override { engine::Physics::ResetLayerCollisions(); }

    // The keeper at the origin facing +z; settings are applied before it wakes.
    void MakeKeeper(float radius = 5.0f, float angle = 60.0f, float damage = 3.0f, float interval = 0.5f) {
        keeper = engine::GameObject::Create("Keeper");
        // Inactive while it is put together, so the components wake together, with their settings
        // and references already assigned.
        keeper->SetActive(false);
        keeper->transform().SetPosition({0, 1, 0});
        body = keeper->CreateChild("Body");
        auto* cone = keeper->CreateChild("ViewCone");
        coneFilter = cone->AddComponent<engine::MeshFilter>();
        fov = keeper->AddComponent<PlayerFOV>();
        fov->viewRadius = radius;
        fov->viewAngle = angle;
        fov->targetMask = 1 << kWildLayer;
        fov->obstacleMask = 1 << kObstacleLayer;
        fov->meshResolution = 1.0f;
        fov->edgeResolveIterations = 6;
        fov->edgeDistanceThreshold = 0.5f;
        fov->viewMeshFilter = coneFilter;
        fov->playerTransform = &body->transform();
        team = keeper->AddComponent<TeamManager>();
        team->maxTeamNumber = 3;
        auto* full = keeper->CreateChild("Full");
        team->maxImage = full->AddComponent<engine::Image>();
        // Starts hidden, so a test that sees it active knows the team showed it.
        full->SetActive(false);
        player = keeper->AddComponent<Player>();
        player->attackDamage = damage;
        player->timeBetweenAttacks = interval;
        keeper->SetActive(true);
        // Subscribed after the keeper wakes, so counts sent during waking are not recorded. The
        // matching Remove in TearDown is needed because the event is static and would otherwise
        // keep a pointer to a destroyed fixture.
        TeamManager::OnFollowerTextUpdate.Add(this, &CharmScene::NoteCount);
    }
    void TearDown() override { TeamManager::OnFollowerTextUpdate.Remove(this, &CharmScene::NoteCount); }
    void NoteCount(int current, int max) { counts.push_back(std::to_string(current) + "/" + std::to_string(max)); }

    FakeDino* Dino(const std::string& name, glm::vec3 at, DinosaurType type = DinosaurType::TRex) {
        auto* o = engine::GameObject::Create(name);
        o->SetLayer(kWildLayer);
        o->transform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->radius = 0.4f;
        auto* d = o->AddComponent<FakeDino>();
        d->type = type;
        return d;
    }
    engine::BoxCollider* Wall(glm::vec3 at, glm::vec3 size) {
        auto* o = engine::GameObject::Create("Wall");
        o->SetLayer(kObstacleLayer);
        o->transform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        return box;
    }
    // The point at distance d and heading h degrees from the keeper, at its height.
    static glm::vec3 At(float d, float h) {
        float r = glm::radians(h);
        // Heading 0 is +z, so sine goes with x and cosine with z: At(3, 0) is {0, 1, 3} and At(3,
        // 90) is about {3, 1, 0}. The point is measured from the keeper's starting place, even
        // after a test has moved the keeper.
        return {d * std::sin(r), 1.0f, d * std::cos(r)};
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) world.Step(world.time().fixedDeltaTime);
    }
    // Rounds to the nearest whole step, since a quotient that lands just under a whole number
    // would lose a frame if cut off. With a step of 0.02 s, 1.1 s makes 55 steps.
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / world.time().fixedDeltaTime))); }
    std::vector<std::string> VisibleNames() const {
        std::vector<std::string> out;
        // Keeps the view's own order and skips entries whose object is gone.
        for (auto& t : fov->visibleTargets)
            if (t) out.push_back(t->name());
        return out;
    }

    engine::World world;
    BusSystem bus;
    FakeGate* gate = nullptr;
    engine::GameObject* keeper = nullptr;
    engine::GameObject* body = nullptr;
    engine::MeshFilter* coneFilter = nullptr;
    PlayerFOV* fov = nullptr;
    TeamManager* team = nullptr;
    Player* player = nullptr;
    std::vector<std::string> counts;
};

}  // namespace game::test
