// Camera flights: the cinematic camera follows the flight's curves frame by
// frame while the main camera is off, requests wait their turn, and a park's
// opening flight plays once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "game/core/PlayerData.h"
#include "game/ui/CinematicManager.h"
#include "game/ui/CinematicWaypoint.h"
#include "game/ui/OpeningCinematic.h"
#include "tests/game/ui/TutorialFixture.h"

namespace game::test {
namespace {

using Strings = std::vector<std::string>;

class CinematicTest : public TutorialFixture {
protected:
    void SetUp() override {
        TutorialFixture::SetUp();
        auto* rig = engine::GameObject::Create("Rig");
        mainCamera = rig->AddComponent<engine::Camera>();
        engine::GameObject* o = engine::GameObject::Create("Cinematics");
        o->SetActive(false);
        player = o->AddComponent<CinematicManager>();
        player->cinematicCamera = o->CreateChild("CinematicCamera")->AddComponent<engine::Camera>();
        player->target = &o->CreateChild("Target")->transform();
        player->mainCamera = mainCamera;
        o->SetActive(true);
    }
    void TearDown() override {
        world.reset();
        flights.clear();
        TutorialFixture::TearDown();
    }
    // A flight of `seconds` from camera x 0 to 8 (at height 10) looking from
    // target x 0 to 4, straight along both, zooming from 10 to 6.
    CinematicDetails* Flight(float seconds) {
        flights.push_back(std::make_unique<CinematicDetails>());
        CinematicDetails* d = flights.back().get();
        d->duration = seconds;
        d->OrthoSizeInitial = 10;
        d->OrthoSizeFinal = 6;
        d->zoomCurve = d->cameraPosition = d->targetPosition = engine::AnimationCurve::Linear(0, 0, 1, 1);
        const std::pair<CinematicWaypointType, glm::vec3> points[] = {
            {CinematicWaypointType::CameraInitial, {0, 10, -10}},
            {CinematicWaypointType::CameraFinal, {8, 10, -10}},
            {CinematicWaypointType::TargetInitial, {0, 0, 0}},
            {CinematicWaypointType::TargetFinal, {4, 0, 0}}};
        for (const auto& [type, at] : points) {
            engine::GameObject* w = engine::GameObject::Create("Point");
            w->transform().SetPosition(at);
            w->SetActive(false);
            auto* c = w->AddComponent<CinematicWaypoint>();
            c->details = d;
            c->waypointType = type;
            w->SetActive(true);
        }
        return d;
    }
    float CameraX() const { return player->cinematicCamera->transform().position().x; }
    bool Flying() const { return player->cinematicCamera->gameObject().activeSelf(); }

    engine::Camera* mainCamera = nullptr;
    CinematicManager* player = nullptr;
    std::vector<std::unique_ptr<CinematicDetails>> flights;
};

TEST_F(CinematicTest, TheCameraIsPlacedOnceAFrameUntilTheEndAndTheMainCameraComesBack) {
    CinematicDetails* d = Flight(0.4f);
    bool done = false;
    player->PlayCinematic(d, [&] { done = true; });
    std::vector<float> xs{CameraX()};
    std::vector<float> sizes{player->cinematicCamera->orthographicSize};
    EXPECT_TRUE(Flying());
    EXPECT_FALSE(mainCamera->enabled());
    for (int i = 0; i < 3; ++i) {
        Step(1, 0.1f);
        xs.push_back(CameraX());
        sizes.push_back(player->cinematicCamera->orthographicSize);
    }
    const float wantX[] = {0, 2, 4, 6};  // u = 0, 0.25, 0.5, 0.75
    const float wantSize[] = {10, 9, 8, 7};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(xs[i], wantX[i], 1e-4f) << "frame " << i;
        EXPECT_NEAR(sizes[i], wantSize[i], 1e-4f) << "frame " << i;
    }
    EXPECT_NEAR(player->target->position().x, 3.0f, 1e-5f);
    EXPECT_FALSE(done);
    Step(1, 0.1f);
    EXPECT_TRUE(done) << "u = 1 is not drawn: the flight ends first";
    EXPECT_FALSE(Flying());
    EXPECT_TRUE(mainCamera->enabled());
    EXPECT_FALSE(player->IsBusy());
}

TEST_F(CinematicTest, RequestsMadeMeanwhileWaitAndTheNextStartsRightAfterTheCallback) {
    CinematicDetails* first = Flight(0.2f);
    CinematicDetails* second = Flight(0.2f);
    CinematicDetails* third = Flight(0.1f);
    Strings order;
    player->PlayCinematic(first, [&] {
        order.push_back("first done");
        player->PlayCinematic(third, [&] { order.push_back("third done"); });
    });
    player->PlayCinematic(second, [&] { order.push_back("second done"); });
    EXPECT_EQ(player->cinematicQueue.size(), 1u);
    Step(2, 0.1f);
    EXPECT_EQ(order, Strings{"first done"});
    EXPECT_TRUE(Flying()) << "the second flight started in the same frame";
    EXPECT_EQ(CameraX(), 0.0f) << "at its own beginning";
    Step(2, 0.1f);
    Step(1, 0.1f);
    EXPECT_EQ(order, (Strings{"first done", "second done", "third done"}));
    EXPECT_FALSE(player->IsBusy());
}

TEST_F(CinematicTest, TheWaysAreClampedAndTheOffsetsAreNot) {
    CinematicDetails* d = Flight(1.0f);
    d->cameraPosition = engine::AnimationCurve::Constant(2.0f);
    d->zoomCurve = engine::AnimationCurve::Constant(-1.0f);
    d->cameraYOffset = engine::AnimationCurve::Constant(5.0f);
    d->targetXOffset = engine::AnimationCurve::Constant(-3.0f);
    player->PlayCinematic(d, nullptr);
    EXPECT_EQ(CameraX(), 8.0f) << "at most the final point";
    EXPECT_EQ(player->cinematicCamera->transform().position().y, 15.0f);
    EXPECT_EQ(player->cinematicCamera->orthographicSize, 10.0f) << "at least the initial size";
    EXPECT_EQ(player->target->position().x, -3.0f);
}

TEST_F(CinematicTest, AFlightWithoutItsPointsIsSkippedAndItsCallerStillHearsTheEnd) {
    auto lonely = std::make_unique<CinematicDetails>();
    lonely->duration = 3.0f;
    bool done = false;
    engine::LogCapture lines;
    player->PlayCinematic(lonely.get(), [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(Flying());
    EXPECT_TRUE(mainCamera->enabled());
    EXPECT_FALSE(lines.Texts(engine::LogLevel::Error).empty());
}

TEST_F(CinematicTest, AParksOpeningFlightPlaysOnceEver) {
    PlayerData::SetCurrentLevel(0);
    auto step = std::make_unique<TutorialStep>();
    step->isCinematic = true;
    step->cinematicDetails = Flight(0.2f);
    step->onComplete.emplace_back(Channel("landed"));
    auto open = [&] {
        TutorialManager* m = MakeManager({}, {step.get()});
        engine::GameObject* o = engine::GameObject::Create("Opening");
        o->SetActive(false);
        auto* c = o->AddComponent<OpeningCinematic>();
        c->openingCinematicStep = step.get();
        o->SetActive(true);
        Step(1, 0.1f);
        return m;
    };
    TutorialManager* m = open();
    EXPECT_TRUE(Flying());
    EXPECT_EQ(engine::Preferences::GetInt("0_OpeningCinematic"), 1);
    Step(2, 0.1f);
    EXPECT_EQ(log, Strings{"landed"});
    EXPECT_FALSE(Flying());

    engine::Destroy(&m->gameObject());
    Step();
    open();
    Step(3, 0.1f);
    EXPECT_EQ(log, Strings{"landed"}) << "a second start has no flight";
}

}  // namespace
}  // namespace game::test
