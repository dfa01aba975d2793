// Landmarks: discovered once by the keeper walking in, announced, stored
// under their name chain's key (flushed before the coins fly), rewarded in
// coins of 5, and shown in their end pose once discovered.
#include <string>
#include <vector>

#include "WorldScene.h"
#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/ui/Text.h"
#include "game/world/DiscoveryUI.h"
#include "game/world/GiantEgg.h"
#include "game/world/Meteor.h"
#include "game/world/StatePose.h"
#include "game/world/Volcano.h"
#include "game/world/Waterfall.h"

namespace game::test {
namespace {

using engine::AnimatorController;
using testsupport::AnimParam;
using testsupport::AnimState;

class LandmarkTest : public WorldScene {
protected:
    void SetUp() override {
        WorldScene::SetUp();
        token = PointOfInterest::OnDiscover().Add([this](PointOfInterest& p) { announced.push_back(p.poiName); });
        controller = testsupport::OneStateController({AnimParam("discover", engine::AnimatorParameterType::Trigger)});
        controller.layers[0].states.push_back(AnimState("showcase", "showcase", false));
        controller.layers[0].states.push_back(AnimState("eggAnim", "eggAnim", false));
    }
    void TearDown() override {
        PointOfInterest::OnDiscover().Remove(token);
        WorldScene::TearDown();
    }
    // A landmark with an animator child on the controller above.
    template <class T> T* Animated(const std::string& name, int reward = 0) {
        T* poi = Landmark<T>(name, reward);
        GameObject* model = GameObject::Create("Model", &static_cast<engine::Component*>(poi)->gameObject());
        auto* anim = model->AddComponent<engine::Animator>();
        anim->SetController(&controller);
        return poi;
    }
    std::vector<std::string> announced;
    engine::EventToken token = 0;
    AnimatorController controller;
};

struct RewardCase {
    int reward;
    int coins;
};
class LandmarkRewardTest : public LandmarkTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(LandmarkRewardTest, TheRewardIsThrownInWholeCoinsOfFive) {
    Volcano* volcano = Landmark<Volcano>("Volcano", GetParam().reward);
    Show(volcano);
    Run(0.1);
    volcano->OnTriggerEnter(*keeper);
    Run(0.4);
    EXPECT_EQ(CoinsOut(), 0) << "the coins come after the camera has turned to the landmark";
    Run(0.2);
    EXPECT_EQ(CoinsOut(), GetParam().coins);
    for (Coin* c : Coin::All()) EXPECT_EQ(c->rewardAmount, 5);
    EXPECT_EQ(volcano->CoinsThrown(), GetParam().coins);
}
INSTANTIATE_TEST_SUITE_P(Rewards, LandmarkRewardTest,
                         ::testing::Values(RewardCase{23, 4}, RewardCase{4, 0}, RewardCase{5, 1}, RewardCase{0, 0},
                                           RewardCase{100, 20}));

TEST_F(LandmarkTest, ADiscoveryIsAnnouncedOnceAndNeverAgainAfterARestart) {
    Volcano* volcano = Landmark<Volcano>("Volcano", 50);
    Show(volcano);
    Run(0.1);
    volcano->OnTriggerEnter(*keeper);
    Run(0.2);
    volcano->OnTriggerEnter(*keeper);  // still inside its discovery
    Run(1.0);
    EXPECT_EQ(announced, std::vector<std::string>{"Volcano"});
    EXPECT_EQ(CoinsOut(), 10) << "one shower";
    EXPECT_EQ(engine::Preferences::GetInt("Playzone_Level0_Wild_Volcano_discovered"), 1);

    Restart(60);
    Volcano* again = Landmark<Volcano>("Volcano", 50);
    Show(again);
    EXPECT_TRUE(again->IsDiscovered());
    Run(3.0);
    EXPECT_FALSE(again->Trigger()->enabled()) << "the first-frame check leaves a discovered volume off";
    again->OnTriggerEnter(*keeper);
    Run(2.0);
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_EQ(CoinsOut(), 0);
}

TEST_F(LandmarkTest, OnlyTheKeeperDiscovers) {
    Volcano* volcano = Landmark<Volcano>("Volcano", 50);
    Show(volcano);
    GameObject* visitor = GameObject::Create("Visitor");
    auto* other = visitor->AddComponent<engine::BoxCollider>();
    volcano->OnTriggerEnter(*other);
    Run(1.0);
    EXPECT_FALSE(volcano->IsDiscovered());
    EXPECT_TRUE(announced.empty());
}

// A game killed after the discovery, before its coins were thrown, must find
// the flag on disk: it neither pays again nor forgets the discovery.
TEST_F(LandmarkTest, TheFlagIsOnDiskBeforeTheCoinsFly) {
    const auto file = dir / "preferences.sqlite";
    engine::Preferences::Open(file);
    Volcano* volcano = Landmark<Volcano>("Volcano", 50);
    Show(volcano);
    Run(0.1);
    volcano->OnTriggerEnter(*keeper);
    Run(0.1);
    ASSERT_EQ(CoinsOut(), 0);
    const auto stored = engine::SqlitePreferenceStore::ReadFile(file);
    EXPECT_TRUE(stored.values.contains("Playzone_Level0_Wild_Volcano_discovered"))
        << "the discovery is flushed at once, not with the next save";
    engine::Preferences::UseMemory();
}

TEST_F(LandmarkTest, TheKeyIsTheNameChainAndShortChainsStayApart) {
    GameObject* root = GameObject::Create("Egg");
    GameObject* one = GameObject::Create("Egg", GameObject::Create("Nest"));
    GameObject* two = GameObject::Create("Egg", GameObject::Create("Nest", GameObject::Create("Hill")));
    GameObject* deep = GameObject::Create("Egg", GameObject::Create("Nest", GameObject::Create("Hill", GameObject::Create("Isle", GameObject::Create("Sea")))));
    struct Case {
        GameObject* landmark;
        const char* key;
    };
    const std::vector<Case> cases{{root, "Egg_discovered"},
                                  {one, "Nest_Egg_discovered"},
                                  {two, "Hill_Nest_Egg_discovered"},
                                  {deep, "Isle_Hill_Nest_Egg_discovered"}};
    for (const auto& c : cases) EXPECT_EQ(PointOfInterest::DiscoveredKey(*c.landmark), c.key) << c.landmark->Path();
}

TEST_F(LandmarkTest, TwoLandmarksUnderOneKeyAreReportedByName) {
    engine::Log::ClearErrors();
    Show(Landmark<Volcano>("Peak"));
    Show(Landmark<Meteor>("Peak"));
    const auto errors = engine::Log::Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("Playzone/Level0/Wild/Peak and Playzone/Level0/Wild/Peak share the discovered flag "
                                  "\"Playzone_Level0_Wild_Peak_discovered\""),
              std::string::npos)
        << errors[0].text;
    engine::Log::ClearErrors();
}

TEST_F(LandmarkTest, ATileBoughtWakesAnUndiscoveredLandmarkOnly) {
    Volcano* fresh = Landmark<Volcano>("Fresh");
    Volcano* found = Landmark<Volcano>("Found");
    engine::Preferences::SetInt(PointOfInterest::DiscoveredKey(found->gameObject()), 1);
    Show(fresh);
    Show(found);
    fresh->Trigger()->SetEnabled(false);
    found->Trigger()->SetEnabled(false);
    fresh->Activate();
    found->Activate();
    EXPECT_TRUE(fresh->Trigger()->enabled());
    EXPECT_FALSE(found->Trigger()->enabled());
}

TEST_F(LandmarkTest, TheFirstFrameCheckSwitchesTheVolumeByVisibilityAndDiscovery) {
    Volcano* shown = Landmark<Volcano>("Shown");
    Show(shown);
    shown->Trigger()->SetEnabled(false);
    Run(2.0);
    EXPECT_FALSE(shown->Trigger()->enabled()) << "checked 2.1 s after the first frame";
    Run(0.2);
    EXPECT_TRUE(shown->Trigger()->enabled());
}

struct EndPoseCase {
    const char* kind;
    const char* state;
};
class LandmarkEndPoseTest : public LandmarkTest, public ::testing::WithParamInterface<EndPoseCase> {};

// A discovered meteor or egg shows its discovery's end on the next load and
// keeps its volume as authored (its walk-in starts nothing).
TEST_P(LandmarkEndPoseTest, ADiscoveredOneLoadsInItsEndPose) {
    const std::string kind = GetParam().kind;
    auto make = [&]() -> PointOfInterest* {
        if (kind == "Meteor") return Animated<Meteor>("Rock", 10);
        return Animated<GiantEgg>("Rock", 10);
    };
    PointOfInterest* first = make();
    Show(first);
    Run(0.1);
    first->OnTriggerEnter(*keeper);
    Run(3.0);
    ASSERT_TRUE(first->IsDiscovered());
    EXPECT_EQ(CoinsOut(), 2);

    Restart(10);
    PointOfInterest* again = make();
    Show(again);
    Run(0.05);
    auto* anim = again->GetComponentInChildren<engine::Animator>();
    const auto info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName(GetParam().state)) << info.name;
    EXPECT_GE(info.normalizedTime, 1.0f);
    Run(3.0);
    EXPECT_TRUE(again->Trigger()->enabled()) << "its volume is left as authored";
    again->OnTriggerEnter(*keeper);
    Run(3.0);
    EXPECT_EQ(CoinsOut(), 0);
    EXPECT_EQ(announced.size(), 1u);
}
INSTANTIATE_TEST_SUITE_P(Kinds, LandmarkEndPoseTest,
                         ::testing::Values(EndPoseCase{"Meteor", "showcase"}, EndPoseCase{"GiantEgg", "eggAnim"}));

TEST_F(LandmarkTest, TheWaterfallFlingsItsCoinsAheadOfIt) {
    Waterfall* falls = Landmark<Waterfall>("Falls", 50);
    falls->transform().SetPosition({0, 0, 0});  // facing +z
    Show(falls);
    Run(0.1);
    falls->OnTriggerEnter(*keeper);
    Run(3.0);
    ASSERT_EQ(CoinsOut(), 10);
    for (Coin* c : Coin::All()) {
        const glm::vec3 p = c->transform().position();
        EXPECT_GE(p.z, 7.9f) << "8 to 10 ahead";
        EXPECT_LE(p.z, 10.1f);
        EXPECT_LE(std::abs(p.x), 5.1f) << "at most 5 aside";
    }
}

TEST_F(LandmarkTest, TheDiscoveryPanelNamesTheLandmarkAndClosesItself) {
    GameObject* panel = GameObject::Create("DiscoveryPanel");
    panel->SetActive(false);
    auto* ui = panel->AddComponent<DiscoveryUI>();
    ui->discoverText = GameObject::Create("Text", panel)->AddComponent<engine::Text>();
    struct Case {
        const char* name;
        const char* text;
    };
    for (const Case& c : {Case{"Meteor", "Meteor Discovered"}, Case{"", " Discovered"}}) {
        panel->SetActive(true);
        ui->SetText(c.name);
        EXPECT_EQ(ui->discoverText->text, c.text);
        Run(1.9);
        EXPECT_TRUE(panel->activeSelf());
        Run(0.2);
        EXPECT_FALSE(panel->activeSelf()) << "closed 2 s after it was shown";
    }
}

TEST_F(LandmarkTest, AStatePoseFollowsItsStatesTime) {
    struct Case {
        float time;
        bool loop, pingPong;
        float share;
    };
    StatePose pose;
    for (const Case& c : {Case{0.5f, false, false, 0.5f}, Case{3.0f, false, false, 1.0f}, Case{2.25f, true, false, 0.25f},
                          Case{0.75f, true, true, 0.5f}, Case{0.5f, true, true, 1.0f}}) {
        pose.pingPong = c.pingPong;
        EXPECT_FLOAT_EQ(pose.Share(c.time, c.loop), c.share) << c.time << " loop " << c.loop << " pingPong " << c.pingPong;
    }
}

}  // namespace
}  // namespace game::test
