// The landmarks' solid parts against their models: with the models the app
// builds registered, no collider of a landmark, lair or stable reaches past
// what is drawn for it (a keeper stopped by thin air beside a rock).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ContentSetup.h"
#include "app/meshes/LandmarkMeshes.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "support/SceneGlobals.h"

namespace {

using namespace engine;

constexpr float kTolerance = 0.05f;

Bounds ColliderBounds(const Collider& c) {
    const ColliderShape s = c.WorldShape();
    glm::vec3 h = s.halfExtents;
    if (s.kind == ColliderShape::Kind::Sphere) h = glm::vec3(s.radius);
    if (s.kind == ColliderShape::Kind::Capsule) {
        h = glm::vec3(s.radius);
        h[s.axis] = s.height * 0.5f;
    }
    Bounds b{s.position, glm::vec3(0.0f)};
    for (int i = 0; i < 8; ++i)
        b.Encapsulate(s.position + s.rotation * glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    return b;
}

class LandmarkCollidersTest : public ::testing::TestWithParam<const char*> {
protected:
    LandmarkCollidersTest() {
        app::meshes::LandmarkMeshes::RegisterAll();
        app::RegisterAllContent(registry);
        content = std::make_unique<ContentLoader>(std::filesystem::path(SAURPARK_SOURCE_DIR) / "content", registry);
    }
    ~LandmarkCollidersTest() override { world.reset(); }
    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<World> world = std::make_unique<World>();
    testsupport::SceneGlobals globals;
};

TEST_P(LandmarkCollidersTest, SolidPartsStayWithinTheirModels) {
    GameObject* root = world->Instantiate(*content->LoadTemplate(GetParam()));
    ASSERT_NE(root, nullptr);
    world->Step(1.0f / 60.0f);
    int checked = 0;
    for (Collider* c : root->GetComponentsInChildren<Collider>(true)) {
        if (c->isTrigger) continue;
        // The part's own model, or the models below it.
        std::vector<Renderer*> models;
        if (auto* own = c->gameObject().GetComponent<Renderer>()) models.push_back(own);
        if (models.empty()) models = c->gameObject().GetComponentsInChildren<Renderer>(true);
        ASSERT_FALSE(models.empty()) << c->gameObject().Path() << ": a solid part draws its model";
        Bounds drawn = models.front()->bounds();
        for (Renderer* r : models) {
            drawn.Encapsulate(r->bounds().min());
            drawn.Encapsulate(r->bounds().max());
        }
        const Bounds box = ColliderBounds(*c);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(box.min()[axis], drawn.min()[axis] - kTolerance) << c->gameObject().Path() << " axis " << axis;
            EXPECT_LE(box.max()[axis], drawn.max()[axis] + kTolerance) << c->gameObject().Path() << " axis " << axis;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Templates, LandmarkCollidersTest,
                         ::testing::Values("templates/world/Meteor.json", "templates/world/Volcano.json",
                                           "templates/world/Waterfall.json",
                                           "templates/world/Lair.json", "templates/collection/Stable.json"),
                         [](const auto& info) {
                             std::string n = info.param;
                             n = n.substr(n.rfind('/') + 1);
                             return n.substr(0, n.find('.'));
                         });

}  // namespace
