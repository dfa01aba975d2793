// World values are kept between reads; these cases check that every change
// that moves an object in the world (its own, one above it, a new parent)
// reaches the values read afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/World.h"

using namespace engine;

namespace {

// The world matrix worked out from the local values alone, with nothing kept.
glm::mat4 ChainMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                  glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() ? ChainMatrix(*t.parent()) * m : m;
}

glm::quat ChainRotation(const Transform& t) {
    return t.parent() ? glm::normalize(ChainRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}

glm::vec3 ChainScale(const Transform& t) { return t.parent() ? ChainScale(*t.parent()) * t.localScale() : t.localScale(); }

// Near within a part in ten thousand of the value's size (deep chains grow large).
float Tolerance(float want) { return 1e-4f * std::max(1.0f, std::abs(want)); }

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], Tolerance(b[i])) << what << " [" << i << "]";
}

void ExpectMatchesChain(const Transform& t) {
    const glm::mat4 m = t.localToWorldMatrix(), want = ChainMatrix(t);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], want[c][r], Tolerance(want[c][r])) << t.gameObject().name() << " matrix";
    ExpectNear(t.position(), glm::vec3(want[3]), "position");
    const glm::quat q = t.rotation(), wq = ChainRotation(t);
    EXPECT_NEAR(std::abs(glm::dot(q, wq)), 1.0f, 1e-4f) << t.gameObject().name() << " rotation";
    ExpectNear(t.lossyScale(), ChainScale(t), "scale");
    ExpectNear(t.InverseTransformPoint(t.TransformPoint({1, 2, 3})), {1, 2, 3}, "inverse");
}

class TransformCacheTest : public ::testing::Test {
public:
    World world;
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = root->CreateChild("Mid");
    GameObject* leaf = mid->CreateChild("Leaf");
    void SetUp() override {
        mid->transform().SetLocalPosition({1, 0, 0});
        leaf->transform().SetLocalPosition({0, 0, 2});
    }
};

// Each change is made after every world value below it has been read (so all
// of them are kept), then the leaf is checked against the chain.
TEST_F(TransformCacheTest, ChangesAboveReachTheKeptValuesBelow) {
    struct Case {
        const char* name;
        std::function<void(TransformCacheTest&)> change;
        glm::vec3 leafPosition;
    };
    const std::vector<Case> cases = {
        {"root moved", [](auto& f) { f.root->transform().SetPosition({10, 0, 0}); }, {11, 0, 2}},
        {"mid moved", [](auto& f) { f.mid->transform().SetLocalPosition({0, 5, 0}); }, {0, 5, 2}},
        {"root turned", [](auto& f) { f.root->transform().SetLocalEulerAngles({0, 90, 0}); }, {2, 0, -1}},
        {"mid scaled", [](auto& f) { f.mid->transform().SetLocalScale({3, 3, 3}); }, {1, 0, 6}},
        {"root rotated about its axes", [](auto& f) { f.root->transform().Rotate({0, 180, 0}); }, {-1, 0, -2}},
        {"mid looks along x", [](auto& f) { f.mid->transform().LookAt({5, 0, 0}); }, {3, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root->transform().SetLocalPosition({0, 0, 0});
        root->transform().SetLocalRotation({1, 0, 0, 0});
        mid->transform().SetLocalPosition({1, 0, 0});
        mid->transform().SetLocalRotation({1, 0, 0, 0});
        mid->transform().SetLocalScale({1, 1, 1});
        for (auto* t : {&root->transform(), &mid->transform(), &leaf->transform()}) ExpectMatchesChain(*t);
        c.change(*this);
        ExpectNear(leaf->transform().position(), c.leafPosition, "leaf position");
        for (auto* t : {&root->transform(), &mid->transform(), &leaf->transform()}) ExpectMatchesChain(*t);
    }
}

// Only the leaf's position was read: the chain above it keeps its matrices
// but not the leaf's own; a later change two levels up still reaches both.
TEST_F(TransformCacheTest, AValueReadAloneIsRenewedWhenAGrandparentChanges) {
    EXPECT_EQ(leaf->transform().position(), glm::vec3(1, 0, 2));
    root->transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(leaf->transform().position(), glm::vec3(2, 0, 4));
    ExpectNear(leaf->transform().lossyScale(), {2, 2, 2}, "scale");
    root->transform().SetLocalEulerAngles({0, 0, 90});
    ExpectMatchesChain(leaf->transform());
}

TEST_F(TransformCacheTest, ReparentingMovesTheKeptValues) {
    GameObject* other = GameObject::Create("Other");
    other->transform().SetPosition({0, 10, 0});
    other->transform().SetLocalScale({2, 2, 2});
    ExpectMatchesChain(leaf->transform());
    ExpectMatchesChain(other->transform());

    // Without keeping the world pose, the leaf takes its place under the new parent.
    leaf->transform().SetParent(&other->transform(), false);
    ExpectNear(leaf->transform().position(), {0, 10, 4}, "under other");
    ExpectMatchesChain(leaf->transform());

    // Keeping it, the leaf stays where it is; then it follows its new parent.
    mid->transform().SetParent(&other->transform(), true);
    ExpectNear(mid->transform().position(), {1, 0, 0}, "kept");
    ExpectNear(mid->transform().lossyScale(), {1, 1, 1}, "kept scale");
    other->transform().SetPosition({0, 20, 0});
    ExpectNear(mid->transform().position(), {1, 10, 0}, "followed");
    ExpectMatchesChain(mid->transform());

    // Back to the root: the world values are the local ones.
    leaf->transform().SetParent(nullptr, false);
    ExpectNear(leaf->transform().position(), {0, 0, 2}, "at the root");
    ExpectMatchesChain(leaf->transform());
}

TEST_F(TransformCacheTest, ACopyUnderAParentFollowsThatParent) {
    ExpectMatchesChain(leaf->transform());
    GameObject* parent = GameObject::Create("Parent");
    parent->transform().SetPosition({0, 0, 50});
    GameObject* copy = world.Instantiate(*mid, &parent->transform(), false);
    ExpectNear(copy->transform().position(), {1, 0, 50}, "copy");
    Transform* copyLeaf = copy->transform().Find("Leaf");
    ASSERT_NE(copyLeaf, nullptr);
    ExpectNear(copyLeaf->position(), {1, 0, 52}, "copy's child");
    parent->transform().SetLocalScale({2, 2, 2});
    ExpectMatchesChain(*copyLeaf);
    ExpectMatchesChain(leaf->transform());
}

TEST_F(TransformCacheTest, WorldVersionMovesOnWithEveryChangeThatReachesTheObject) {
    Transform& t = leaf->transform();
    (void)t.position();
    const uint32_t v0 = t.worldVersion();
    // Nothing changed, or the same value stored again.
    (void)t.position();
    mid->transform().SetLocalPosition({1, 0, 0});
    t.SetLocalPosition({0, 0, 2});
    EXPECT_EQ(t.worldVersion(), v0);

    root->transform().SetPosition({0, 1, 0});
    const uint32_t v1 = t.worldVersion();
    EXPECT_NE(v1, v0);
    // A change after the next read moves it on again.
    (void)t.rotation();
    root->transform().SetLocalEulerAngles({0, 45, 0});
    EXPECT_NE(t.worldVersion(), v1);

    // A sibling's change does not reach it.
    GameObject* sibling = mid->CreateChild("Sibling");
    (void)t.position();
    const uint32_t v2 = t.worldVersion();
    sibling->transform().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(t.worldVersion(), v2);
}

// Many random changes and reads over a small tree; every value read matches
// the chain worked out from scratch.
TEST(TransformCacheRandomTest, KeptValuesAlwaysMatchTheChain) {
    World world;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    std::vector<GameObject*> objects{GameObject::Create("n0")};
    for (int i = 1; i < 16; ++i) {
        GameObject* parent = objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)];
        objects.push_back(parent->CreateChild("n" + std::to_string(i)));
    }
    auto pick = [&] { return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)]; };
    for (int step = 0; step < 3000; ++step) {
        Transform& t = pick()->transform();
        switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
            case 0: t.SetLocalPosition({u(rng), u(rng), u(rng)}); break;
            case 1: t.SetLocalEulerAngles({u(rng) * 90, u(rng) * 90, u(rng) * 90}); break;
            case 2: t.SetLocalScale({1.0f + u(rng) * 0.1f, 1.0f + u(rng) * 0.1f, 1.0f + u(rng) * 0.1f}); break;
            case 3: {
                Transform& to = pick()->transform();
                if (!to.IsChildOf(&t)) t.SetParent(&to, step % 2 == 0);
                break;
            }
            case 4: t.SetPosition({u(rng), u(rng), u(rng)}); break;
            case 5: (void)t.position(); break;
            case 6: (void)t.rotation(); break;
            default: ExpectMatchesChain(t); break;
        }
        if (::testing::Test::HasFailure()) FAIL() << "at step " << step;
    }
    for (GameObject* o : objects) ExpectMatchesChain(o->transform());
}

}  // namespace
