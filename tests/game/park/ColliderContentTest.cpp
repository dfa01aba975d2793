// The park levels' solid colliders against what is drawn: no collider sticks
// out of the shapes drawn for it (a keeper stopped short of a fountain, a
// hedge, a line of nothing), none is invisible but the level's own walls, a
// box drawn as a box has the collider of its size, and every solid thing on
// the park's ground is cut out of the walkable mesh. A pen's coin pile can
// be picked up wherever it is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/core/LevelBounds.h"
#include "game/park/Enclosure.h"
#include "support/AllContent.h"
#include "support/SceneGlobals.h"

namespace game {
namespace {

using namespace engine;

constexpr float kTolerance = 0.05f;  // metres a collider may reach past what is drawn

Bounds ColliderBounds(const Collider& c) {
    const ColliderShape s = c.WorldShape();
    Bounds b{s.position, glm::vec3(0.0f)};
    glm::vec3 h = s.halfExtents;
    if (s.kind == ColliderShape::Kind::Sphere) h = glm::vec3(s.radius);
    if (s.kind == ColliderShape::Kind::Capsule) {
        h = glm::vec3(s.radius);
        h[s.axis] = s.height * 0.5f;
    }
    for (int i = 0; i < 8; ++i)
        b.Encapsulate(s.position + s.rotation * glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    return b;
}

// What is drawn for a collider: the renderers on its object, or else those
// below it.
std::vector<Renderer*> DrawnFor(const Collider& c) {
    std::vector<Renderer*> own;
    for (auto& comp : c.gameObject().components())
        if (auto* r = dynamic_cast<Renderer*>(comp.get())) own.push_back(r);
    if (!own.empty()) return own;
    return c.gameObject().GetComponentsInChildren<Renderer>(true);
}

// The app builds the landmarks' models (app/meshes), so their shapes are not
// known here; tests/app/meshes holds their colliders to what is drawn.
bool DrawnByTheApp(const std::vector<Renderer*>& drawn) {
    for (const Renderer* r : drawn) {
        const auto* f = r->gameObject().GetComponent<MeshFilter>();
        if (!f || MeshLibrary::Contains(f->meshName)) return false;
    }
    return !drawn.empty();
}

bool IsBox(const Renderer& r) {
    auto* f = r.gameObject().GetComponent<MeshFilter>();
    return f && f->meshName == "Box" && &r.gameObject() != nullptr;
}

class ColliderContentTest : public ::testing::TestWithParam<const char*> {
protected:
    ColliderContentTest() { content = testsupport::LoadDemoContent(registry); }
    ~ColliderContentTest() override { world.reset(); }

    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<World> world = std::make_unique<World>();
    testsupport::SceneGlobals globals;
};

TEST_P(ColliderContentTest, SolidCollidersMatchWhatIsDrawn) {
    GameObject* level = world->Instantiate(*content->LoadTemplate(GetParam()));
    ASSERT_NE(level, nullptr);
    world->Step(1.0f / 60.0f);
    int checked = 0;
    for (Collider* c : level->GetComponentsInChildren<Collider>(true)) {
        if (c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
        if (c->gameObject().GetComponentInParent<LevelBounds>(true)) continue;  // the level's own walls
        const std::string path = c->gameObject().Path();
        const std::vector<Renderer*> drawn = DrawnFor(*c);
        // A dinosaur's own body is its character controller; a copy's parts are
        // not checked here.
        if (drawn.empty()) {
            ADD_FAILURE() << path << ": a solid collider with nothing drawn for it";
            continue;
        }
        if (DrawnByTheApp(drawn)) continue;
        // What blocks must show: a collider that is on while nothing drawn for
        // it is (a hidden tile's part left solid) is an invisible wall.
        if (c->isActiveAndEnabled()) {
            bool shown = false;
            for (Renderer* r : drawn) shown = shown || r->isActiveAndEnabled();
            EXPECT_TRUE(shown) << path << " blocks while nothing drawn for it shows";
        }
        Bounds shape = drawn.front()->bounds();
        bool allBoxes = true;
        for (Renderer* r : drawn) {
            const Bounds b = r->bounds();
            shape.Encapsulate(b.min());
            shape.Encapsulate(b.max());
            allBoxes = allBoxes && IsBox(*r) && r->gameObject().transform().rotation() == c->transform().rotation();
        }
        const Bounds box = ColliderBounds(*c);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(box.min()[axis], shape.min()[axis] - kTolerance) << path << " reaches past what is drawn, axis " << axis;
            EXPECT_LE(box.max()[axis], shape.max()[axis] + kTolerance) << path << " reaches past what is drawn, axis " << axis;
            if (allBoxes) {
                EXPECT_LE(box.min()[axis], shape.min()[axis] + kTolerance) << path << " is smaller than its box, axis " << axis;
                EXPECT_GE(box.max()[axis], shape.max()[axis] - kTolerance) << path << " is smaller than its box, axis " << axis;
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_P(ColliderContentTest, SolidThingsOnTheParkGroundAreCutOutOfTheWalkableMesh) {
    GameObject* level = world->Instantiate(*content->LoadTemplate(GetParam()));
    ASSERT_NE(level, nullptr);
    world->Step(1.0f / 60.0f);
    for (Collider* c : level->GetComponentsInChildren<Collider>(true)) {
        if (c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
        if (c->gameObject().GetComponentInParent<LevelBounds>(true)) continue;
        // Ground is what the keeper stands on (its layer is "Floor").
        if (c->gameObject().CompareTag("ParkFloor") || c->gameObject().CompareTag("Floor")) continue;
        const ColliderShape s = c->WorldShape();
        if (s.position.y - (s.kind == ColliderShape::Kind::Box ? s.halfExtents.y : s.radius) > 1.0f) continue;  // overhead
        auto* obstacle = c->gameObject().GetComponent<NavMeshObstacle>();
        if (!obstacle) obstacle = c->gameObject().GetComponentInParent<NavMeshObstacle>(true);
        EXPECT_NE(obstacle, nullptr) << c->gameObject().Path() << " blocks the keeper but paths run through it";
    }
}

TEST_P(ColliderContentTest, APensPileIsPickedUpWhereverItIsDrawn) {
    GameObject* level = world->Instantiate(*content->LoadTemplate(GetParam()));
    ASSERT_NE(level, nullptr);
    world->Step(1.0f / 60.0f);
    constexpr float coinRadius = 0.25f;  // the coin as drawn
    for (Enclosure* pen : level->GetComponentsInChildren<Enclosure>(true)) {
        ASSERT_TRUE(pen->moneyInstantiatePoint) << pen->gameObject().Path();
        GameObject& pile = pen->moneyInstantiatePoint->gameObject();
        EXPECT_TRUE(pile.CompareTag("Money")) << pile.Path();
        Collider* area = pile.GetComponent<Collider>();
        ASSERT_NE(area, nullptr) << pile.Path() << " has no pick-up area";
        EXPECT_TRUE(area->isTrigger);
        const Bounds covered = ColliderBounds(*area);
        for (const auto& place : pen->StackPositions()) {
            const glm::vec3 p = pile.transform().TransformPoint(place.point);
            for (const glm::vec3 edge : {glm::vec3(coinRadius, 0, 0), glm::vec3(-coinRadius, 0, 0),
                                         glm::vec3(0, 0, coinRadius), glm::vec3(0, 0, -coinRadius)})
                EXPECT_TRUE(covered.Contains(p + edge + glm::vec3(0, 0.05f, 0)))
                    << pile.Path() << ": a coin at " << p.x << ", " << p.y << ", " << p.z << " lies outside the area";
        }
    }
}

TEST(KeeperColliderTest, TheKeepersBodyIsAsWideAsItIsDrawn) {
    // The keeper's capsule stops it against everything: wider than the body
    // drawn, it stops short of each fountain, hedge and fence it walks up to.
    testsupport::SceneGlobals globals;
    ComponentRegistry registry;
    auto content = testsupport::LoadDemoContent(registry);
    auto world = std::make_unique<World>();
    GameObject* keeper = world->Instantiate(*content->LoadTemplate("templates/player/Keeper.json"));
    ASSERT_NE(keeper, nullptr);
    keeper->transform().SetLocalScale(glm::vec3(1.1f));  // as a level places it
    auto* body = keeper->GetComponent<CharacterController>();
    ASSERT_NE(body, nullptr);
    GameObject* mesh = keeper->transform().Find("Body/Mesh") ? &keeper->transform().Find("Body/Mesh")->gameObject() : nullptr;
    ASSERT_NE(mesh, nullptr);
    auto* drawn = mesh->GetComponent<Renderer>();
    ASSERT_NE(drawn, nullptr);
    const Bounds b = drawn->bounds();
    const float radius = body->WorldShape().radius;
    EXPECT_NEAR(radius, b.extents.x, kTolerance) << "the capsule's radius against the drawn body's";
    EXPECT_NEAR(radius, b.extents.z, kTolerance);
    world.reset();
}

INSTANTIATE_TEST_SUITE_P(Levels, ColliderContentTest,
                         ::testing::Values("levels/Level0.json", "levels/Level1.json", "levels/Level2.json"),
                         [](const auto& info) { return "Level" + std::to_string(info.index); });

}  // namespace
}  // namespace game
