#include <array>
#include <functional>
#include <vector>

#include "PhysicsTestScene.h"
#include "engine/base/Log.h"
#include "engine/content/Layers.h"
#include "engine/physics/LayerMask.h"

namespace engine::test {
namespace {

// Near stands in front of Far for a ray from the origin along right, so a result of Far shows that
// Near was filtered out or is gone.
class RaycastTest : public PhysicsScene {
protected:
    RaycastTest() {
        near = Box("Near", {5, 0, 0}, {1, 1, 1});    // faces x = 4.5
        far = Box("Far", {10, 0, 0}, {1, 4, 4});     // faces x = 9.5
        near->gameObject().SetLayer(3);
        far->gameObject().SetLayer(9);
        StepPhysics();  // sizes set after the colliders were enabled take effect in the step
    }
    BoxCollider* near = nullptr;
    BoxCollider* far = nullptr;
    const glm::vec3 right{1, 0, 0};
};

TEST_F(RaycastTest, ReportsTheNearestHitWithPointNormalDistanceAndCollider) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right * 3.0f, hit));  // direction length does not matter
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.gameObject(), &near->gameObject());
}

TEST_F(RaycastTest, HonoursMaxDistanceAndLayerMasks) {
    struct Case {
        float maxDistance;
        int mask;
        const char* expected;  // nullptr: no hit
    };
    // The limits bracket the faces: 4.4 stops short of Near's face at 4.5 and 4.6 passes it. With
    // only layer 9 in the mask the ray goes through Near, and 9.0 still ends before Far's face at
    // 9.5. A mask of 0 selects no layer at all.
    for (const Case& c : {Case{4.4f, Physics::AllLayers, nullptr}, Case{4.6f, Physics::AllLayers, "Near"},
                          Case{100.0f, LayerMask::FromLayer(9), "Far"}, Case{9.0f, LayerMask::FromLayer(9), nullptr},
                          Case{100.0f, LayerMask::FromLayer(3) | LayerMask::FromLayer(9), "Near"},
                          Case{100.0f, LayerMask::FromLayer(13), nullptr}, Case{100.0f, 0, nullptr}}) {
        SCOPED_TRACE(testing::Message() << c.maxDistance << " mask " << c.mask);
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, right, hit, c.maxDistance, c.mask);
        EXPECT_EQ(got, c.expected != nullptr);
        if (got && c.expected) {
            EXPECT_EQ(hit.gameObject()->name(), c.expected);
        }
        // The overload without a hit result has to give the same answer as the one that fills it.
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, right, c.maxDistance, c.mask), got);
    }
}

TEST_F(RaycastTest, TriggersAreHitOrIgnoredAsAsked) {
    // Spans 1.5 to 2.5 on x, in front of Near, so whichever name comes back tells whether triggers
    // counted.
    Box("Zone", {2, 0, 0}, {1, 1, 1}, true);
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject()->name(), "Zone");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    // Calls that pass no trigger choice follow this static flag.
    Physics::queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    Physics::queriesHitTriggers = true;
}

TEST_F(RaycastTest, ColliderAroundTheOriginIsNotReported) {
    // Spans -1.5 to 1.5, so the ray starts inside it. Neither the start nor the way out through
    // the face at 1.5 counts as a hit, and Near is the first one reported.
    Box("Room", {0, 0, 0}, {3, 3, 3});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Near");
}

TEST_F(RaycastTest, DisabledInactiveAndMovedCollidersAsOfTheLastStep) {
    // Switching a collider or its object off removes it from queries without a step, unlike the
    // move further down.
    near->SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit));
    EXPECT_EQ(hit.collider, far);
    near->SetEnabled(true);
    near->gameObject().SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit));
    EXPECT_EQ(hit.collider, far);
    near->gameObject().SetActive(true);

    near->transform().SetPosition({5, 10, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit));
    EXPECT_EQ(hit.collider, near);  // not synced yet
    // The step carries the move over. Near now spans 9.5 to 10.5 on y, clear of the ray, which
    // goes on to Far.
    StepPhysics();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit));
    EXPECT_EQ(hit.collider, far);
}

// A volume is worked out again only when something it depends on changed;
// each of these changes must reach the next step's volume.
TEST_F(RaycastTest, EveryChangeAVolumeDependsOnReachesTheNextStep) {
    GameObject* holder = GameObject::Create("Holder");
    near->transform().SetParent(&holder->transform(), true);
    struct Case {
        const char* change;
        std::function<void()> apply;
        float distance;  // along +x from the origin, to the first face hit
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, 4.5f},
        {"the box grown in place", [&] { near->size = {3, 1, 1}; }, 3.5f},
        {"its centre moved", [&] { near->center = {-1, 0, 0}; }, 2.5f},
        {"its parent moved", [&] { holder->transform().SetPosition({1, 0, 0}); }, 3.5f},
        {"its parent scaled", [&] { holder->transform().SetLocalScale({2, 1, 1}); }, 6.0f},
        {"a new parent above the holder",
         [&] {
             GameObject* top = GameObject::Create("Top");
             top->transform().SetPosition({-1, 0, 0});
             holder->transform().SetParent(&top->transform(), false);
         },
         5.0f},
    };
    for (const auto& c : cases) {
        c.apply();
        StepPhysics();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit)) << c.change;
        EXPECT_EQ(hit.collider, near) << c.change;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.change;
    }
}

TEST_F(RaycastTest, RotatedAndScaledBoxIsHitWhereItIs) {
    GameObject* pivot = GameObject::Create("Pivot");
    pivot->transform().SetLocalScale({2, 2, 2});
    pivot->transform().SetEulerAngles({0, 45, 0});
    // Added after the pivot was scaled and turned, so the box enters physics in its final pose and
    // no step is needed before the query.
    auto* box = pivot->AddComponent<BoxCollider>();  // 2 x 2 x 2, a diamond seen from above
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(hit.collider, box);
    // Half the diagonal of a 2 x 2 square is the square root of 2, about 1.414. The front edge is
    // therefore at z = -1.414, and the ray from -5 travels about 3.586.
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-3f);
}

// Seven spheres in a row with centres at x = 1 to 7. Seen from the origin, index order is also
// order of distance.
class OverlapTest : public PhysicsScene {
protected:
    OverlapTest() {
        for (int i = 0; i < 7; ++i) {
            auto* s = Sphere("Dino" + std::to_string(i), {1.0f + i, 0, 0}, 0.4f);
            s->gameObject().SetLayer(3);
            dinos.push_back(s);
        }
        StepPhysics();
    }
    std::vector<SphereCollider*> dinos;
};

TEST_F(OverlapTest, WritesAtMostTheBufferSizeNearestFirstAndLeavesTheRest) {
    std::array<Collider*, 5> buffer{};
    // All seven are in reach but the buffer holds five, so the result is the number written, not
    // the number found.
    int n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 20.0f, buffer, LayerMask::FromLayer(3));
    ASSERT_EQ(n, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(buffer[i], dinos[i]);

    // Two in reach now: only the first two entries are written.
    n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.5f, buffer, LayerMask::FromLayer(3));
    ASSERT_EQ(n, 2);
    // Radius 2.5 reaches Dino1, which starts at 1.6, but not Dino2, which starts at 2.6. Later
    // slots still hold the previous query's pointers, so only the first n entries may be read.
    EXPECT_EQ(buffer[2], dinos[2]);
    EXPECT_EQ(buffer[4], dinos[4]);

    std::array<Collider*, 1> one{};
    // From x = 7 the nearest sphere is the last one created, so a single slot shows that entries
    // are chosen by distance and not by creation order.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({7, 0, 0}, 20.0f, one, LayerMask::FromLayer(3)), 1);
    EXPECT_EQ(one[0], dinos[6]);
    // An empty span is a valid buffer: nothing is written and the count is 0.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 20.0f, std::span<Collider*>(), Physics::AllLayers), 0);
}

TEST_F(OverlapTest, ReachCountsTheCollidersSizeNotJustItsCentre) {
    std::array<Collider*, 8> buffer{};
    // Dino0 spans 0.6 to 1.4 on x.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.55f, buffer), 0);
    // The near side of Dino0 is at 0.6, so 0.55 falls short and 0.65 touches it although the
    // centre is at 1.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.65f, buffer), 1);
}

TEST_F(OverlapTest, MasksByNumberAndByNameAndTriggerChoice) {
    // Leaves Dino2 to Dino6 on layer 3, with Dino2 a trigger. That makes five with triggers and
    // four without. No step follows, so layer and trigger changes must count at once.
    dinos[0]->gameObject().SetLayer(13);
    dinos[1]->gameObject().SetLayer(9);
    dinos[2]->isTrigger = true;
    Layers::Set(13, "Tamed");
    Layers::Set(9, "Caged");
    std::array<Collider*, 8> buffer{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 20.0f, buffer, LayerMask::GetMask({"Tamed", "Caged"})), 2);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 20.0f, buffer, LayerMask::FromLayer(13)), 1);
    EXPECT_EQ(buffer[0], dinos[0]);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 20.0f, buffer, LayerMask::FromLayer(3),
                                             QueryTriggerInteraction::Collide),
              5);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 20.0f, buffer, LayerMask::FromLayer(3),
                                             QueryTriggerInteraction::Ignore),
              4);
    {
        LogCapture log;
        // An unknown name logs an error and adds no bit, while the known name beside it still sets
        // bit 13.
        EXPECT_EQ(LayerMask::GetMask({"Tamed", "Nowhere"}).value, 1 << 13);
        EXPECT_TRUE(log.ContainsError("Unknown layer name \"Nowhere\""));
    }
    EXPECT_EQ(LayerMask::NameToLayer("Caged"), 9);
    EXPECT_EQ(LayerMask::LayerToName(13), "Tamed");
    Layers::Reset();
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A transform made of NaN (a bad division in game code) must not take the
// collision world down with it: the collider keeps its last good place.
TEST_F(RaycastTest, ColliderWhoseTransformIsNotFiniteStaysWhereItLastWas) {
    const float nan = std::nanf("");
    auto* lost = Box("Lost", {2, 0, 0}, {1, 1, 1});
    // Gives Lost one good place, with its front face at 1.5, before its position turns into NaN.
    // BornLost never has a finite place to fall back on.
    StepPhysics();
    lost->transform().SetPosition({nan, 0, 0});
    auto* born = Box("BornLost", {nan, nan, nan}, {1, 1, 1});
    // Repeated so that a bad transform is still refused on later steps, not just on the first.
    for (int i = 0; i < 3; ++i) {
        StepPhysics();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit));
        EXPECT_EQ(hit.collider, lost);
        EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
        std::array<Collider*, 8> found{};
        // Looks only around Far, to show that the rest of the world still answers and that
        // BornLost does not turn up.
        EXPECT_EQ(Physics::OverlapSphereNonAlloc({10, 0, 0}, 1.0f, found), 1);
        EXPECT_EQ(found[0], far);
    }
    // Queries made of NaN find nothing and leave the world as it was.
    std::array<Collider*, 4> none{};
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, right));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, right, nan));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({nan, 0, 0}, 1.0f, none), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, nan, none), 0);
    // Finite positions bring both back into step. Lost moves to z = 3, off the ray, so Near is
    // first again, and BornLost can be hit from above at z = -3.
    lost->transform().SetPosition({5, 0, 3});
    born->transform().SetPosition({5, 0, -3});
    StepPhysics();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, right, hit));
    EXPECT_EQ(hit.collider, near);
    ASSERT_TRUE(Physics::Raycast({5, 5, -3}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, born);
}

}  // namespace
}  // namespace engine::test
