// The navigation queue and its arrow: the alphas out of their lairs in the
// order they came, the arrow on the first off-screen one, a tamed one
// leaving the queue wherever it stands, nothing queued twice, and a fresh
// queue with every level loaded.
#include <string>
#include <vector>

#include "WorldScene.h"
#include "engine/render/Camera.h"
#include "game/core/BusSystem.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/world/NavArrow.h"
#include "game/world/NavigationUI.h"
#include "game/world/SpecialDinoLair.h"

namespace game::test {
namespace {

class NavigationTest : public WorldScene {
protected:
    void Boot() override {
        WorldScene::Boot();
        bus = std::make_unique<BusSystem>();
        GameObject* ui = GameObject::Create("Navigation");
        GameObject* arrowObject = GameObject::Create("NavArrow", ui);
        arrow = arrowObject->AddComponent<NavArrow>();
        arrow->arrow = GameObject::Create("Arrow", arrowObject);
        arrow->icon = GameObject::Create("Icon", arrow->arrow.Get())->AddComponent<engine::Image>();
        nav = ui->AddComponent<NavigationUI>();
        nav->openArrow = arrow;
    }
    void TearDown() override {
        bus.reset();
        WorldScene::TearDown();
    }
    Dinosaur* Alpha(const std::string& name, const std::string& sprite) {
        auto& data = species.emplace_back();
        data.sprite = sprite;
        GameObject* o = GameObject::Create(name);
        Dinosaur* d = o->AddComponent<Dinosaur>();
        d->isSpecialDino = true;
        d->baseData = &data;
        return d;
    }
    std::vector<std::string> Queue() const {
        std::vector<std::string> out;
        for (const auto& d : nav->targetQueue) out.push_back(d ? d->gameObject().name() : "(gone)");
        return out;
    }
    std::string Target() const { return arrow->target ? arrow->target->gameObject().name() : ""; }

    std::unique_ptr<BusSystem> bus;
    std::deque<DinosaurData> species;
    NavigationUI* nav = nullptr;
    NavArrow* arrow = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(NavigationTest, TheArrowFollowsTheQueueAsItsAlphasAreTamedInAnyOrder) {
    Dinosaur* rex = Alpha("AlphaTrex", "special_Trex");
    Dinosaur* trike = Alpha("AlphaTriceratops", "special_Triceratops");
    Dinosaur* raptor = Alpha("AlphaVelociraptor", "special_Velociraptor");
    for (Dinosaur* d : {rex, trike, raptor}) SpecialDinoLair::OnDiscoverSpecialDino().Invoke(*d);
    EXPECT_EQ(Queue(), (Names{"AlphaTrex", "AlphaTriceratops", "AlphaVelociraptor"}));
    EXPECT_EQ(Target(), "AlphaTrex");
    EXPECT_EQ(arrow->icon->sprite, "special_Trex");

    struct Step {
        Dinosaur* tamed;
        Names queue;
        const char* target;
        const char* icon;
    };
    const std::vector<Step> steps{
        {trike, {"AlphaTrex", "AlphaVelociraptor"}, "AlphaTrex", "special_Trex"},  // from the middle
        {rex, {"AlphaVelociraptor"}, "AlphaVelociraptor", "special_Velociraptor"},
        {raptor, {}, "", "special_Velociraptor"},
    };
    for (const Step& s : steps) {
        Dinosaur::OnDinosaurCatch().Invoke(*s.tamed);
        EXPECT_EQ(Queue(), s.queue) << s.tamed->gameObject().name();
        EXPECT_EQ(Target(), s.target) << s.tamed->gameObject().name();
        EXPECT_EQ(arrow->icon->sprite, s.icon);
    }
}

TEST_F(NavigationTest, AnAlphaIsQueuedOnceAndAnOrdinaryCatchChangesNothing) {
    Dinosaur* rex = Alpha("AlphaTrex", "special_Trex");
    nav->AddTarget(*rex);
    SpecialDinoLair::OnDiscoverSpecialDino().Invoke(*rex);
    EXPECT_EQ(Queue(), Names{"AlphaTrex"});
    Dinosaur* stego = Alpha("Stego1", "dino_Stegosaurus");
    stego->isSpecialDino = false;
    Dinosaur::OnDinosaurCatch().Invoke(*stego);
    EXPECT_EQ(Queue(), Names{"AlphaTrex"});
    EXPECT_EQ(Target(), "AlphaTrex");
}

TEST_F(NavigationTest, LoadingALevelEmptiesTheQueueAndFreesTheArrow) {
    nav->AddTarget(*Alpha("AlphaTrex", "special_Trex"));
    nav->AddTarget(*Alpha("AlphaOviraptor", "special_Oviraptor"));
    bus->OnNewLevelLoad.Invoke(1);
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(Target(), "");
    Dinosaur* next = Alpha("AlphaBrachiosaurus", "special_Brachiosaurus");
    nav->AddTarget(*next);
    EXPECT_EQ(Target(), "AlphaBrachiosaurus") << "the next alpha out is the first again";
}

TEST_F(NavigationTest, AnAlphaGoneWithItsLevelLeavesTheQueue) {
    Dinosaur* rex = Alpha("AlphaTrex", "special_Trex");
    Dinosaur* ovi = Alpha("AlphaOviraptor", "special_Oviraptor");
    nav->AddTarget(*rex);
    nav->AddTarget(*ovi);
    world->Destroy(&rex->gameObject());
    Step();
    nav->AddTarget(*ovi);
    EXPECT_EQ(Queue(), Names{"AlphaOviraptor"});
}

TEST_F(NavigationTest, OnScreenMeansInsideTheViewportEdgesIncludedAndInFront) {
    struct Case {
        glm::vec3 viewport;
        bool onScreen;
    };
    for (const Case& c : {Case{{0.5f, 0.5f, 3}, true}, Case{{0, 0, 3}, true}, Case{{1, 1, 3}, true},
                          Case{{1.001f, 0.5f, 3}, false}, Case{{0.5f, -0.01f, 3}, false}, Case{{0.5f, 0.5f, 0}, false},
                          Case{{0.5f, 0.5f, -4}, false}})
        EXPECT_EQ(NavArrow::OnScreen(c.viewport), c.onScreen)
            << c.viewport.x << ", " << c.viewport.y << ", " << c.viewport.z;
}

TEST_F(NavigationTest, TheArrowTurnsTowardsTheTarget) {
    struct Case {
        glm::vec3 target;
        float degrees;
    };
    // The keeper at the origin; the image hangs below the centre at 0 degrees.
    for (const Case& c : {Case{{0, 0, -10}, 0.0f}, Case{{10, 0, 0}, 90.0f}, Case{{-10, 0, 0}, -90.0f}})
        EXPECT_NEAR(NavArrow::Angle({0, 0, 0}, c.target), c.degrees, 1e-3f) << c.target.x << ", " << c.target.z;
    EXPECT_NEAR(std::abs(NavArrow::Angle({0, 0, 0}, {0, 0, 10})), 180.0f, 1e-3f);
}

TEST_F(NavigationTest, TheArrowShowsOnlyWhileItsTargetIsOffScreen) {
    GameObject* cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 10, -10});
    cam->transform().SetEulerAngles({45, 0, 0});
    arrow->mainCam = cam->AddComponent<engine::Camera>();
    arrow->player = &keeper->transform();
    GameObject* target = GameObject::Create("Target");
    Step();
    EXPECT_FALSE(arrow->Shown()) << "no target";
    arrow->SetTheTarget(&target->transform());
    target->transform().SetPosition({0, 0, 2});
    Step();
    EXPECT_FALSE(arrow->Shown()) << "in view";
    target->transform().SetPosition({0, 0, -40});
    Step();
    EXPECT_TRUE(arrow->Shown()) << "behind the camera";
    EXPECT_NEAR(std::abs(glm::degrees(glm::eulerAngles(arrow->arrow->transform().localRotation()).z)), 0.0f, 1e-2f)
        << "pointing down the screen, where the target is";
}

}  // namespace
}  // namespace game::test
