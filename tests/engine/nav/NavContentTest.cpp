// Navigation components authored in content arrive with their fields and
// work once the copy is in the scene.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "NavTestWorld.h"
#include "engine/content/ContentError.h"
#include "engine/content/ContentLoader.h"
#include "engine/nav/NavContent.h"
#include "support/TempFolder.h"

namespace navtest {
namespace {

// Gives each test a folder of its own to write templates into and a registry that knows the
// navigation components, which is what ContentLoader needs to read them.
class NavContentTest : public NavTestWorld {
protected:
    NavContentTest() : root(folder_.Path()) {
        // An ofstream does not create missing folders, so without this Write would silently write
        // nothing.
        std::filesystem::create_directories(root / "templates");
        RegisterNavContent(registry);
        RegisterNavContent(registry);  // a second call changes nothing
    }
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before a loader opens the file.
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }

    // Must stay above root: members are built in the order they are declared, and root takes its
    // value from this folder's path.
    testsupport::TempFolder folder_;
    std::filesystem::path root;
    ComponentRegistry registry;
};

TEST_F(NavContentTest, AuthoredFieldsReachTheComponents) {
    Write("templates/Pen.json", R"({
      "name": "Pen",
      "components": [{"type": "NavMeshSurface", "area": "Enclosure", "center": [0, -0.1, 0], "size": [10, 0.2, 10]}],
      "children": [
        {"name": "Dino", "transform": {"position": [2, 0, 2]},
         "components": [
           {"type": "NavMeshAgent", "speed": 2.5, "angularSpeed": 240, "acceleration": 12, "stoppingDistance": 1,
            "autoBraking": false, "radius": 0.1, "height": 1.5, "baseOffset": 0.2,
            "obstacleAvoidanceType": "LowQualityObstacleAvoidance", "areaMask": 16, "isStopped": false},
           {"type": "NavMeshObstacle", "shape": "Capsule", "radius": 0.8, "height": 2, "center": [0, 1, 0],
            "size": [1, 2, 1], "enabled": false}]}
      ]})");
    ContentLoader loader(root, registry);
    // Loading gives only the template; Instantiate makes the copy whose components are checked and
    // which later walks.
    GameObject* pen = Instantiate(*loader.LoadTemplate("templates/Pen.json"));
    auto* surface = pen->GetComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->area, "Enclosure");
    EXPECT_EQ(surface->size, glm::vec3(10, 0.2f, 10));
    GameObject* dino = pen->FindChild("Dino");
    auto* agent = dino->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed, 2.5f);
    EXPECT_FLOAT_EQ(agent->angularSpeed, 240.0f);
    EXPECT_FLOAT_EQ(agent->acceleration, 12.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 1.0f);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_FLOAT_EQ(agent->radius, 0.1f);
    EXPECT_FLOAT_EQ(agent->height, 1.5f);
    EXPECT_FLOAT_EQ(agent->baseOffset, 0.2f);
    EXPECT_EQ(agent->obstacleAvoidanceType, ObstacleAvoidanceType::LowQualityObstacleAvoidance);
    // 16 is 1 << 4, the bit of the Enclosure area, which is the area of the pen's surface. With
    // another bit the agent would find no ground to walk here.
    EXPECT_EQ(agent->areaMask, 16);
    auto* obstacle = dino->GetComponent<NavMeshObstacle>();
    EXPECT_EQ(obstacle->shape, NavMeshObstacleShape::Capsule);
    EXPECT_FLOAT_EQ(obstacle->radius, 0.8f);
    EXPECT_FALSE(obstacle->enabled());

    // Baked, the pen is enclosure ground and its dinosaur walks it.
    NavMesh::Build();
    // The agent was in the scene before there was a mesh, so it is set down on the new one
    // explicitly before it gets a destination.
    ASSERT_TRUE(agent->Warp(dino->transform().position()));
    EXPECT_NEAR(dino->transform().position().y, 0.2f, 0.3f);  // base offset over the ground
    ASSERT_TRUE(agent->SetDestination({-2, 0, -2}));
    Walk(*agent, 10.0f, [&] { return PathCompleted(*agent); });
    // The authored stoppingDistance is 1, so it may halt up to a metre short. The way is 5.66 m, a
    // little over 2 s at speed 2.5, well within the 10 s allowed.
    EXPECT_LE(Flat(dino->transform().position(), {-2, 0, -2}), 1.0f);
}

// A misspelt field and an unknown enum name must both throw rather than leave a default in place
// unnoticed.
TEST_F(NavContentTest, UnknownFieldOrEnumNameIsALoadError) {
    Write("templates/Bad.json", R"({"name": "Bad", "components": [{"type": "NavMeshAgent", "sped": 1}]})");
    Write("templates/BadEnum.json",
          R"({"name": "Bad", "components": [{"type": "NavMeshAgent", "obstacleAvoidanceType": "Best"}]})");
    ContentLoader loader(root, registry);
    // The throw comes from loading itself; nothing has to be instantiated to find the mistake.
    EXPECT_THROW(loader.LoadTemplate("templates/Bad.json"), ContentError);
    EXPECT_THROW(loader.LoadTemplate("templates/BadEnum.json"), ContentError);
}

}  // namespace
}  // namespace navtest
