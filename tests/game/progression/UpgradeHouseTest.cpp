// The upgrade house: its panel rows, cash and video purchases, the saved
// levels and their replay on the keeper's upgrade events.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>


#include "engine/base/Log.h"
#include "engine/content/ContentLoader.h"
#include "engine/platform/ads/AdsManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BusSystem.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerContent.h"
#include "game/player/PlayerMoneyManager.h"
#include "game/player/Stack.h"
#include "game/player/UpgradeEvents.h"
#include "game/progression/ProgressionContent.h"
#include "game/progression/UpgradeHouse.h"
#include "game/progression/UpgradeHouseUI.h"
#include "support/TempFolder.h"
#include "tests/game/park/ShopFixture.h"

namespace game::test {
namespace {

using engine::GameObject;

// Each cost makes one level, and all levels share one amount. A negative maxLevel stands for the
// number of costs, while 0 is kept as a real maximum.
UpgradeTrack TrackOf(std::vector<int> costs, float amount = 1.0f, int maxLevel = -1) {
    UpgradeTrack t;
    for (int c : costs) t.upgradeInfos.push_back({amount, c});
    t.maxLevel = maxLevel < 0 ? static_cast<int>(costs.size()) : maxLevel;
    return t;
}

// Purchases are made through the house's button methods, and their effects are read from three
// places: the house's counters, the panel's labels, and `events`. Handlers for all five upgrade
// events write into that single list, so a test can check the order across tracks as well as the
// amounts. They are subscribed before House is called, and therefore also catch the events a house
// raises while it restores saved levels.
class UpgradeHouseTest : public fixture::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        saves = GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
        // TearDown removes the handlers by position, so the order of this list and the indices
        // there must stay the same.
        tokens = {UpgradeEvents::OnFollowerUpgrade.Add([this](float a) { events.push_back("follower " + Num(a)); }),
                  UpgradeEvents::OnSpeedUpgrade.Add([this](float a) { events.push_back("speed " + Num(a)); }),
                  UpgradeEvents::OnDamageUpgrade.Add([this](float a) { events.push_back("damage " + Num(a)); }),
                  UpgradeEvents::OnCharmingRadiusUpgrade.Add([this](float a) { events.push_back("radius " + Num(a)); }),
                  UpgradeEvents::OnStackCapacityUpgrade.Add([this](float a) { events.push_back("stack " + Num(a)); })};
        Step(10);  // the first video loads
    }
    void TearDown() override {
        // The handlers capture this fixture and the events outlive it, so a handler left behind
        // would write into a destroyed object during a later test.
        UpgradeEvents::OnFollowerUpgrade.Remove(tokens[0]);
        UpgradeEvents::OnSpeedUpgrade.Remove(tokens[1]);
        UpgradeEvents::OnDamageUpgrade.Remove(tokens[2]);
        UpgradeEvents::OnCharmingRadiusUpgrade.Remove(tokens[3]);
        UpgradeEvents::OnStackCapacityUpgrade.Remove(tokens[4]);
        ShopTest::TearDown();
    }
    // Amounts are written in tenths, cut to a whole number: 0.5 becomes "5" and 2.0 becomes "20".
    // This avoids the long decimals that std::to_string gives for a float.
    static std::string Num(float a) { return std::to_string(static_cast<int>(a * 10)); }

    // The label is handed back through a pointer because the panel needs the text and the house
    // needs the button.
    engine::Button* Button(GameObject* parent, const std::string& name, engine::Text** label) {
        GameObject* o = GameObject::Create(name, parent);
        o->AddComponent<engine::Image>();
        auto* b = o->AddComponent<engine::Button>();
        *label = GameObject::Create("Label", o)->AddComponent<engine::Text>();
        return b;
    }
    // A house with the five tracks; levels from a saved record if given.
    UpgradeHouse* House(const UpgradeHouse::SaveData* saved = nullptr) {
        GameObject* o = GameObject::Create("UpgradeHouse");
        // The house must not wake before its tracks, buttons and saved record are in place.
        // Activation restores the levels, and that needs the tracks to clamp against and the
        // events to raise.
        o->SetActive(false);
        o->AddComponent<SaveableEntity>()->_id.Value = "upgrade-house";
        if (saved) {
            engine::nrbf::StringMap entity;
            // The record is stored under the component's name inside the entity's map, and that
            // map under the entity's id. This is the same nesting that a capture leaves in the
            // state file.
            entity.Set("UpgradeHouse", engine::nrbf::ToRecord(*saved));
            saves->stateFile.Set("upgrade-house", entity.ToValue());
        }
        auto* h = o->AddComponent<UpgradeHouse>();
        // The cast assigns only the UpgradeTrack part and leaves anything else the member holds as
        // it was.
        static_cast<UpgradeTrack&>(h->followerUpgrades) = TrackOf({0, 40, 80});
        static_cast<UpgradeTrack&>(h->speedUpgrades) = TrackOf({50, 100}, 0.5f);
        static_cast<UpgradeTrack&>(h->damageUpgrades) = TrackOf({60}, 2.0f);
        static_cast<UpgradeTrack&>(h->charmingRadiusUpgrades) = TrackOf({30, 30, 30}, 1.0f, 2);  // a short maximum
        static_cast<UpgradeTrack&>(h->stackCapacityUpgrades) = TrackOf({10, 20, 30}, 2.0f);
        GameObject* panelHolder = GameObject::Create("Panel", o);
        GameObject* panel = GameObject::Create("HouseUI", panelHolder);
        ui = panel->AddComponent<UpgradeHouseUI>();
        ui->upgradeHouse = h;
        engine::Text* t = nullptr;
        // Button fills `t` before the part after the comma reads it, as the comma operator
        // guarantees this order. One variable can therefore serve all ten labels, as long as each
        // line stores it before the next call.
        h->followerButton = Button(panel, "Follower", &t), ui->teamSizeCash = t;
        h->followerRVButton = Button(panel, "FollowerRV", &t), ui->teamSizeRVCash = t;
        h->speedButton = Button(panel, "Speed", &t), ui->speedCash = t;
        h->speedRVButton = Button(panel, "SpeedRV", &t), ui->speedRVCash = t;
        h->damageButton = Button(panel, "Damage", &t), ui->charmCash = t;
        h->damageRVButton = Button(panel, "DamageRV", &t), ui->charmRVCash = t;
        h->charmingRadiusButton = Button(panel, "Radius", &t), ui->charmingRadiusCash = t;
        h->charmingRadiusRVButton = Button(panel, "RadiusRV", &t), ui->charmingRadiusRVCash = t;
        h->stackCapacityButton = Button(panel, "Stack", &t), ui->stackCapacityCash = t;
        h->stackCapacityRVButton = Button(panel, "StackRV", &t), ui->stackCapacityRVCash = t;
        o->SetActive(true);
        Step();
        return h;
    }
    // This reads the button's own flag, so a hidden parent does not change the answer about which
    // button the row has chosen.
    static bool Shown(engine::Button* b) { return b->gameObject().activeSelf(); }

    SavingLoadingManager* saves = nullptr;
    UpgradeHouseUI* ui = nullptr;
    std::vector<engine::EventToken> tokens;
    std::vector<std::string> events;
};

TEST_F(UpgradeHouseTest, EachRowShowsOneButton) {
    // With 49 in cash the rows cover three cases: the follower level costs 0, the speed level
    // costs 50 and is one short, and the radius track is full.
    PlayerData::SetCash(49);
    UpgradeHouse* h = House();
    h->charmingRadiusLevel = 2;
    // The level was set directly and not bought, so the rows have to be refreshed by hand before
    // they are checked.
    h->UpdateUI();
    EXPECT_TRUE(Shown(h->followerButton.Get()));
    EXPECT_FALSE(Shown(h->followerRVButton.Get()));
    EXPECT_EQ(ui->teamSizeCash->text, "Free") << "a free level, whatever the cash";
    EXPECT_FALSE(Shown(h->speedButton.Get())) << "cash one below the price: the video only";
    EXPECT_TRUE(Shown(h->speedRVButton.Get()));
    EXPECT_EQ(ui->speedRVCash->text, "50");
    EXPECT_TRUE(Shown(h->charmingRadiusButton.Get())) << "a track at its maximum";
    EXPECT_FALSE(Shown(h->charmingRadiusRVButton.Get()));
    EXPECT_EQ(ui->charmingRadiusCash->text, "MAX");
    PlayerData::SetCash(50);
    h->UpdateUI();
    EXPECT_TRUE(Shown(h->speedButton.Get())) << "cash equal to the price buys";
    EXPECT_EQ(ui->speedCash->text, "50");
}

// The open panel follows the cash, and stepping off the ring closes it.
TEST_F(UpgradeHouseTest, AnOpenPanelFollowsTheCashAndClosesWhenTheKeeperLeavesTheRing) {
    PlayerData::SetCash(45);
    UpgradeHouse* h = House();
    h->RingEnter();
    h->OpenUI();
    Step(14);
    ASSERT_TRUE(h->IsPanelOpen());
    EXPECT_TRUE(Shown(h->speedRVButton.Get()));
    EXPECT_FALSE(Shown(h->speedButton.Get()));
    PlayerData::SetCash(615);
    Step();
    EXPECT_TRUE(Shown(h->speedButton.Get())) << "every row the cash now pays for shows its price";
    EXPECT_FALSE(Shown(h->speedRVButton.Get()));
    EXPECT_EQ(ui->speedCash->text, "50");
    EXPECT_TRUE(Shown(h->damageButton.Get()));
    h->RingExit();
    Step(25);
    EXPECT_FALSE(h->IsPanelOpen());
    EXPECT_FALSE(ui->gameObject().activeInHierarchy());
}

TEST_F(UpgradeHouseTest, ACashPurchasePaysRaisesTheEventAndCoolsTheButtonDown) {
    PlayerData::SetCash(100);
    UpgradeHouse* h = House();
    std::vector<int> purchases;
    auto token = UpgradeHouse::OnPurchase().Add([&](int cost, UpgradeHouse*) { purchases.push_back(cost); });
    // The first level is free, so cash stays at 100, yet the purchase is still reported, with a
    // cost of 0, and the button still cools down.
    h->FollowerUpgradeButton();  // free
    EXPECT_EQ(PlayerData::Cash(), 100);
    EXPECT_FALSE(h->followerButton->interactable);
    // 26 frames take the button just past its cooldown. Until then it is not interactable, which
    // guards against a double click buying two levels.
    Step(26);
    EXPECT_TRUE(h->followerButton->interactable) << "usable again after 0.5 s";
    h->FollowerUpgradeButton();
    // The handler refers to the local `purchases`, so it is removed before the test can end.
    UpgradeHouse::OnPurchase().Remove(token);
    // The second level costs 40 and 100 - 40 leaves 60. The third costs 80, so the row switches to
    // the video button, whose label carries the price.
    EXPECT_EQ(PlayerData::Cash(), 60);
    EXPECT_EQ(purchases, (std::vector<int>{0, 40}));
    EXPECT_EQ(events, (std::vector<std::string>{"follower 10", "follower 10"}));
    EXPECT_EQ(h->followerLevel, 2);
    EXPECT_TRUE(h->shouldInstantiateParticle);
    EXPECT_EQ(ui->teamSizeRVCash->text, "80") << "the row is refreshed: 60 is short of 80";
}

TEST_F(UpgradeHouseTest, ShortCashOrATrackAtItsMaximumBuysNothing) {
    PlayerData::SetCash(59);
    UpgradeHouse* h = House();
    // The damage level costs 60, one more than the cash at hand. Neither cash nor level may change
    // when a purchase is refused.
    h->DamageUpgradeButton();
    EXPECT_EQ(PlayerData::Cash(), 59);
    EXPECT_EQ(h->damageLevel, 0);
    EXPECT_FALSE(haptics->Pulses().empty()) << "the refusal is felt";
    // With plenty of cash, the maximum is the one thing left that can refuse the radius purchase.
    // The third entry exists and costs 30, so going by the length of the list would sell it.
    PlayerData::SetCash(1000);
    h->charmingRadiusLevel = 2;
    h->CharmingRadiusUpgradeButton();
    EXPECT_EQ(h->charmingRadiusLevel, 2) << "maxLevel 2 holds though the list has three entries";
    EXPECT_EQ(PlayerData::Cash(), 1000);
    EXPECT_TRUE(events.empty());
}

TEST_F(UpgradeHouseTest, AVideoUpgradesTheTrackItWasStartedForOnceItIsWatched) {
    PlayerData::SetCash(0);
    UpgradeHouse* h = House();
    h->SpeedUpgradeRVButton();
    // `rewardIndex` now names damage although the playing video belongs to speed. The reward must
    // follow the track remembered when the video started, otherwise the wrong level would rise.
    h->DamageUpgradeRVButton();  // refused while the first video plays, but it overwrites rewardIndex
    EXPECT_EQ(h->rewardIndex, UpgradeHouse::Damage);
    Step(75);
    // The speed track adds 0.5 per level, which is written as "5". A single entry also shows that
    // the refused damage request is not made good later.
    EXPECT_EQ(events, std::vector<std::string>{"speed 5"});
    EXPECT_EQ(h->speedLevel, 1);
    EXPECT_EQ(h->damageLevel, 0);
    EXPECT_EQ(PlayerData::Cash(), 0) << "a video costs nothing";
}

TEST_F(UpgradeHouseTest, AVideoForALevelBoughtMeanwhileGivesNothing) {
    PlayerData::SetCash(60);
    UpgradeHouse* h = House();
    h->DamageUpgradeRVButton();
    // The track has one level, and it is bought while the video plays. The end of the video
    // therefore has to check the maximum again, since the check made at the click no longer holds.
    h->DamageUpgradeButton();  // the one damage level, bought with cash during the video
    Step(75);
    EXPECT_EQ(h->damageLevel, 1);
    EXPECT_EQ(events, std::vector<std::string>{"damage 20"});
}

// The keeper's stack has a fixed number of slots; a capacity level that needs
// more than are free is not sold, neither for cash nor for a video.
TEST_F(UpgradeHouseTest, AStackLevelTheKeeperCannotCarryIsRefusedBeforeCharging) {
    // The first level needs 2 more slots. With 5 of 6 in use that makes 7 and is refused, while 4
    // + 2 = 6 just fits.
    struct Case {
        int slots, allowed;  // the keeper's stack; the first level adds 2
        bool sold;
    } cases[] = {{6, 5, false}, {6, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slots) + " slots, " + std::to_string(c.allowed) + " in use");
        events.clear();
        GameObject* keeper = GameObject::Create("Player");
        // The keeper stays inactive until its stack is assigned, so the player component does not
        // wake without one.
        keeper->SetActive(false);
        auto* stack = GameObject::Create("Stack", keeper)->AddComponent<Stack>();
        // A stack of 6 x 1 x 1 gives the six slots.
        stack->stackSize = {static_cast<float>(c.slots), 1.0f, 1.0f};
        stack->maxAllowedStackCount = c.allowed;
        keeper->AddComponent<Player>()->playerStack = stack;
        keeper->SetActive(true);
        PlayerData::SetCash(100);
        UpgradeHouse* h = House();
        engine::LogCapture log;
        h->StackCapacityUpgradeButton();
        // In the sold case the cash purchase has already filled all six slots, so the second level
        // would need 8 and the video must give nothing. In the refused case neither button may get
        // as far as a charge or a level.
        h->StackCapacityRVButton();
        Step(75);  // the video is watched to its end
        if (c.sold) {
            EXPECT_EQ(PlayerData::Cash(), 90);
            EXPECT_EQ(h->stackCapacityLevel, 1) << "the video came too late for the second level, which needs 2 more";
            EXPECT_EQ(stack->maxAllowedStackCount, c.allowed + 2);
            EXPECT_EQ(events, std::vector<std::string>{"stack 20"});
        } else {
            EXPECT_EQ(PlayerData::Cash(), 100) << "nothing charged";
            EXPECT_EQ(h->stackCapacityLevel, 0);
            EXPECT_EQ(stack->maxAllowedStackCount, c.allowed);
            EXPECT_TRUE(events.empty());
            EXPECT_FALSE(haptics->Pulses().empty()) << "the refusal is felt";
            EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty()) << "the refusal is reported";
        }
        // The house has to refuse by itself. If the stack's own error appeared, the request would
        // have reached the stack, which is too late to stop a charge.
        for (const auto& text : log.Texts(engine::LogLevel::Error))
            EXPECT_EQ(text.find(Stack::UpgradeError), std::string::npos) << "the stack was never asked: " << text;
        // House and keeper are removed before the next case, so that the new house works with the
        // new keeper's stack and not the old one.
        world->Destroy(&h->gameObject());
        world->Destroy(keeper);
        Step();
    }
}

TEST_F(UpgradeHouseTest, SavedLevelsAreReplayedInTrackOrderAndClampedToTheirTracks) {
    // The five numbers are follower, speed, damage, radius and stack. Replay raises one event per
    // level and not one per track, so 2, 0, 1, 0 and 3 give six events, and the two tracks at 0
    // stay silent.
    UpgradeHouse::SaveData saved{2, 0, 1, 0, 3};
    UpgradeHouse* h = House(&saved);
    EXPECT_EQ(events, (std::vector<std::string>{"follower 10", "follower 10", "damage 20", "stack 20", "stack 20",
                                                "stack 20"}));
    EXPECT_EQ(h->followerLevel, 2);

    events.clear();
    world->Destroy(&h->gameObject());
    // A house captures its levels when it is destroyed. The frame lets that finish first, so the
    // old levels cannot overwrite the broken record stored next.
    Step();
    engine::LogCapture log;
    // The follower value 9 is cut to its track's 3, -4 rises to 0, and the radius value 7 is cut
    // to maxLevel 2, not to the three entries of the list.
    UpgradeHouse::SaveData broken{9, -4, 1, 7, 0};
    h = House(&broken);
    EXPECT_EQ(h->followerLevel, 3);
    EXPECT_EQ(h->speedLevel, 0);
    EXPECT_EQ(h->charmingRadiusLevel, 2);
    EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty()) << "a level beyond its track is reported";
    // Replay runs on the clamped levels: three follower, one damage and two radius events.
    // Replaying the raw numbers would raise 17.
    EXPECT_EQ(events.size(), 3u + 1u + 2u);
}

TEST_F(UpgradeHouseTest, TheLevelsAreCapturedWhenTheParkLevelGoes) {
    PlayerData::SetCash(100);
    UpgradeHouse* h = House();
    h->FollowerUpgradeButton();
    // Save is not called here, so the entry found below can only come from the house being
    // destroyed.
    world->Destroy(&h->gameObject());
    Step();
    const engine::nrbf::Value* entity = saves->stateFile.Find("upgrade-house");
    ASSERT_NE(entity, nullptr);
    // Reading goes through the same two layers as a restore: the entity's map first, then the
    // record under the component's name.
    auto record = engine::nrbf::FromRecord<UpgradeHouse::SaveData>(engine::nrbf::StringMap::FromValue(*entity).At("UpgradeHouse"));
    EXPECT_EQ(record.followerLevel, 1);
}

// Each counter goes to its own field of the record and comes back from it.
TEST_F(UpgradeHouseTest, EveryLevelCounterHasItsOwnFieldInTheRecord) {
    UpgradeHouse* h = House();
    // Each value lies within its track, so clamping cannot alter it on the way back and hide a
    // mixed-up field.
    h->followerLevel = 1, h->speedLevel = 2, h->damageLevel = 0, h->charmingRadiusLevel = 2, h->stackCapacityLevel = 3;
    const engine::nrbf::Value record = h->CaptureState();
    const auto d = engine::nrbf::FromRecord<UpgradeHouse::SaveData>(record);
    EXPECT_EQ((std::vector<int>{d.followerLevel, d.speedLevel, d.damageLevel, d.charmingRadiusLevel, d.stackCapacityLevel}),
              (std::vector<int>{1, 2, 0, 2, 3}));
    // The counters are cleared so that the values checked below must come from the record. Damage
    // is 0 already.
    h->followerLevel = h->speedLevel = h->charmingRadiusLevel = h->stackCapacityLevel = 0;
    h->RestoreState(record);
    EXPECT_EQ((std::vector<int>{h->followerLevel, h->speedLevel, h->damageLevel, h->charmingRadiusLevel, h->stackCapacityLevel}),
              (std::vector<int>{1, 2, 0, 2, 3}));
}

}  // namespace
}  // namespace game::test


namespace game::test {
namespace {

// A level priced below zero would pay the keeper for buying it: refused
// where the content authors it.
TEST(UpgradeHouseContentTest, ANegativeCostIsAContentError) {
    namespace fs = std::filesystem;
    // The temporary folder serves as the content root, so the loader sees just the one template
    // written here.
    testsupport::TempFolder folder;
    const fs::path& root = folder.Path();
    fs::create_directories(root / "templates");
    // The stream is a temporary object and closes at the end of this statement, so the file is
    // complete before the loader opens it. The first entry is valid and the second costs -5, so a
    // check of the first entry alone would miss it.
    std::ofstream(root / "templates/House.json")
        << R"({"name": "House", "components": [{"type": "UpgradeHouse", "speedUpgrades":)"
           R"( {"maxLevel": 2, "upgradeInfos": [{"amount": 1, "cost": 10}, {"amount": 1, "cost": -5}]}}]})";
    engine::ComponentRegistry registry;
    // The registry starts empty, and the component types have to be registered before the template
    // that names one is loaded.
    RegisterPlayerContent(registry);
    RegisterProgressionContent(registry);
    engine::ContentLoader loader(root, registry);
    // The exception is caught by hand because its text matters too. It must name both the template
    // and the field, so that whoever wrote the content can find the entry. Loading without an
    // exception is recorded as a failure.
    try {
        loader.LoadTemplate("templates/House.json");
        ADD_FAILURE() << "expected a content error";
    } catch (const engine::ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("templates/House.json"), std::string::npos) << what;
        EXPECT_NE(what.find("upgradeInfos"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace game::test
