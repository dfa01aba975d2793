// The authored keeper, camera rig and interface in the first park level: the
// first touch starts play, walking out of the park mounts, walking back
// dismounts, and the state report shows it.
#include <gtest/gtest.h>

#include "engine/base/StateReport.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/core/BusSystem.h"
#include "game/core/Level.h"
#include "game/player/FollowObject.h"
#include "game/player/PlayerMove.h"
#include "support/AllContent.h"
#include "support/JsonRead.h"

namespace game {
namespace {

using testsupport::At;

using namespace engine;

// Drives the authored templates through a real World, with the bus standing in for the rest of the
// game. Each test fills keeper itself, and WalkTo and Steer depend on it and on a pointer that is
// already down.
class KeeperContentTest : public ::testing::Test {
protected:
    KeeperContentTest() {
        // Preferences, layer collisions and screen size are static and outlive a test, so they are
        // set before any content is loaded.
        Preferences::UseMemory();
        Physics::ResetLayerCollisions();
        Screen::SetSize(1080, 1920);
        content = testsupport::LoadDemoContent(registry);
        bus = std::make_unique<BusSystem>();
        bus->OnChangeZoomOffset.Add([this](PlayerCameraState s) { zoom.push_back(s); });
    }
    ~KeeperContentTest() override {
        // Members are destroyed in reverse order of declaration, which would take bus before
        // world. Resetting world first means components are torn down while the bus and the
        // content still exist.
        world.reset();
        Screen::Reset();
        Preferences::UseMemory();
    }
    GameObject* Copy(const std::string& file) { return world->Instantiate(*content->LoadTemplate(file)); }
    // Holds the stick towards the ground-plane direction d with the primary pointer.
    void Steer(glm::vec2 d) { world->GetSystem<EventSystem>().PointerMove(0, glm::vec2(540, 960) + d * 140.0f); }
    // Aims again at the marker on each frame and stops within 1 unit, ignoring height. It gives up
    // after 1800 frames, 30 seconds of play. The stick is still deflected on return, and a failure
    // here ends the helper but not the calling test.
    void WalkTo(const std::string& marker) {
        GameObject* target = world->Find(marker);
        ASSERT_NE(target, nullptr) << marker;
        for (int i = 0; i < 60 * 30; ++i) {
            glm::vec3 d = target->transform().position() - keeper->transform().position();
            d.y = 0;
            if (glm::length(d) < 1.0f) return;
            Steer(glm::vec2(d.x, d.z) / glm::length(d));
            world->Step(1.0f / 60.0f);
        }
        FAIL() << "did not reach " << marker;
    }

    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<BusSystem> bus;
    std::vector<PlayerCameraState> zoom;
    GameObject* keeper = nullptr;
};

TEST_F(KeeperContentTest, FirstTouchStartsAndTheKeeperRidesOutsideTheParkOnly) {
    GameObject* level = Copy("levels/Level0.json");
    keeper = Copy("templates/player/Keeper.json");
    Copy("templates/player/CameraRig.json");
    Copy("templates/player/GameUI.json");
    auto* move = keeper->GetComponent<PlayerMove>();
    ASSERT_NE(move, nullptr);
    move->PlaceCharacter(level->GetComponent<Level>()->levelStartPos->transform().position());
    world->Run(0.5, 1.0f / 60.0f);
    ASSERT_NE(FollowObject::instance, nullptr);
    EXPECT_TRUE(FollowObject::instance->enabled());
    EXPECT_EQ(move->CurrentRidingDinoType(), SpecialDinosaurType::Velociraptor);
    EXPECT_FALSE(world->Find("MainMenuPanel") == nullptr);

    int started = 0;
    bus->OnNewLevelStart.Add([&] { ++started; });
    world->GetSystem<EventSystem>().PointerDown(0, {540, 960});
    EXPECT_EQ(started, 1);
    EXPECT_EQ(world->Find("MainMenuPanel"), nullptr);  // hidden

    WalkTo("WildMarker");
    world->Run(1.5, 1.0f / 60.0f);
    EXPECT_TRUE(move->riding);
    ASSERT_EQ(zoom.size(), 1u);
    EXPECT_EQ(zoom[0], PlayerCameraState::SmallMount);
    nlohmann::json report = At(StateReport::Collect(), "keeper");
    EXPECT_EQ(At(report, "riding"), true);
    EXPECT_EQ(At(report, "mount"), "Velociraptor");
    EXPECT_EQ(At(report, "stack/capacity"), 10);
    EXPECT_FLOAT_EQ(At(report, "camera/zoomOffset").get<float>(), 2.0f);

    WalkTo("ParkMarker");
    world->GetSystem<EventSystem>().PointerUp(0, {540, 960});
    world->Run(1.5, 1.0f / 60.0f);
    EXPECT_FALSE(move->riding);
    ASSERT_EQ(zoom.size(), 2u);
    EXPECT_EQ(zoom[1], PlayerCameraState::OnFoot);
    EXPECT_FALSE(world->Find("Velociraptor"));
    report = At(StateReport::Collect(), "keeper");
    EXPECT_EQ(At(report, "riding"), false);
    EXPECT_EQ(At(report, "moving"), false);
}

}  // namespace
}  // namespace game
