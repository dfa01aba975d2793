// Colliders authored in content arrive with their fields and take part in
// physics once the copy is in the scene.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "PhysicsTestScene.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Layers.h"
#include "engine/physics/PhysicsContent.h"
#include "support/TempFolder.h"

namespace engine::test {
namespace {

// Each test gets its own content folder on disk, holding a layers.json and an empty templates
// directory. A test writes its template first, then builds a loader on the folder with the
// fixture's registry.
class PhysicsContentTest : public PhysicsScene {
protected:
    PhysicsContentTest() : root(folder_.Path()) {
        std::filesystem::create_directories(root / "templates");
        Write("layers.json", R"({"layers": {"Floor": 6, "Player": 7}})");
        RegisterPhysicsContent(registry);
        RegisterPhysicsContent(registry);  // a second call changes nothing
    }
    ~PhysicsContentTest() override {
        // Layer names are static state, so names from this content are dropped before another test
        // runs.
        Layers::Reset();
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a loader opens it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }

    // Must stay declared before root: members are initialised in declaration order, and root takes
    // its value from this folder's path.
    testsupport::TempFolder folder_;
    std::filesystem::path root;
    ComponentRegistry registry;
};

TEST_F(PhysicsContentTest, AuthoredFieldsReachTheComponents) {
    Write("templates/Keeper.json", R"({
      "name": "Keeper", "tag": "Player", "layer": 7,
      "components": [
        {"type": "CharacterController", "center": [0, 1, 0], "radius": 0.4, "height": 1.8,
         "slopeLimit": 50, "stepOffset": 0.25, "skinWidth": 0.05, "minMoveDistance": 0.002},
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "SphereCollider", "isTrigger": true, "radius": 2, "center": [0, 0.5, 0]},
        {"type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0], "enabled": false},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 3, "direction": 2}
      ]})");
    ContentLoader loader(root, registry);
    GameObject* keeper = Instantiate(*loader.LoadTemplate("templates/Keeper.json"));
    auto* cc = keeper->GetComponent<CharacterController>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->center, glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(cc->radius, 0.4f);
    EXPECT_FLOAT_EQ(cc->height, 1.8f);
    EXPECT_FLOAT_EQ(cc->slopeLimit, 50.0f);
    EXPECT_FLOAT_EQ(cc->stepOffset, 0.25f);
    EXPECT_FLOAT_EQ(cc->skinWidth, 0.05f);
    EXPECT_FLOAT_EQ(cc->minMoveDistance, 0.002f);
    auto* sphere = keeper->GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere->isTrigger);
    EXPECT_FLOAT_EQ(sphere->radius, 2.0f);
    auto* box = keeper->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size, glm::vec3(1, 2, 3));
    EXPECT_FALSE(box->enabled());
    // A collider authored as disabled still exists with its fields set, but it is kept out of the
    // collision world.
    EXPECT_FALSE(box->IsInPhysics());
    auto* capsule = keeper->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_TRUE(keeper->GetComponent<Rigidbody>()->isKinematic);
    // The controller counts as a collider beside the sphere and the capsule. The disabled box is
    // the fourth and is left out.
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().ColliderCount(), 3u);

    // The content's layer names make masks.
    RaycastHit hit;
    // The ray runs along z at height 1, through the middle of the controller, which spans 0.1 to
    // 1.9 on y. Ignore rules out the trigger sphere, so a solid shape on layer 7 has to answer.
    EXPECT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 10.0f, LayerMask::GetMask({"Player"}),
                                 QueryTriggerInteraction::Ignore));
    // The same line finds nothing under the Floor mask, because the object sits on layer 7 and not
    // 6.
    EXPECT_FALSE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 10.0f, LayerMask::GetMask({"Floor"})));
}

TEST_F(PhysicsContentTest, UnknownColliderFieldIsALoadError) {
    // "sise" matches no field of the box. Loading has to throw, since skipping the key would leave
    // the collider at its default size without a word.
    Write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]})");
    ContentLoader loader(root, registry);
    EXPECT_THROW(loader.LoadTemplate("templates/Bad.json"), ContentError);
}

}  // namespace
}  // namespace engine::test
