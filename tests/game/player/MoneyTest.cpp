// Paying purchase spots step by step, picking coins up, whole-price
// purchases and the interface coins, on the keeper scene's virtual clock.
#include <memory>
#include <numeric>
#include <vector>

#include "KeeperScene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/RecordingHaptics.h"
#include "game/core/ExtensionMethods.h"
#include "game/core/PlayerData.h"
#include "game/player/Coin.h"
#include "game/player/IPurchasable.h"
#include "game/player/ISavedCoin.h"
#include "game/player/PlayerMoneyManager.h"
#include "game/player/UICoin.h"

namespace game::test {
namespace {

// A spot that records what it is paid.
class FakeSpot : public Component, public IPurchasable {
public:
    int cost = 0;
    int currentCost = 0;
    int taken = 0;
    bool purchased = false;
    std::vector<int> steps;
    std::vector<uint64_t> physicsSteps;  // the physics step of each payment
    std::vector<std::string> texts;
    int flashes = 0;

    int TakenForOpen() const override { return taken; }
    void SetTakenForOpen(int v) override { taken = v; }
    int Cost() const override { return cost; }
    int CurrentCost() const override { return currentCost; }
    void SetCurrentCost(int v) override { currentCost = v; }
    bool IsPurchased() const override { return purchased; }
    glm::vec3 Position() const override { return transform().position() + glm::vec3(0, 1, 0); }
    void Purchase() override {}
    void SpendMoney(int amount) override {
        steps.push_back(amount);
        physicsSteps.push_back(world().time().fixedStepCount);
        currentCost = std::max(0, currentCost - amount);
        if (currentCost == 0) purchased = true;
    }
    void UpdateText(const std::string& text) override { texts.push_back(text); }
    void FlashRed() override { ++flashes; }
};

// A coin's pick-up record.
class FakeRecord : public Component, public ISavedCoin {
public:
    int saves = 0;
    void Save() override { ++saves; }
};

class MoneyTest : public KeeperScene {
protected:
    MoneyTest() {
        haptics = std::make_shared<RecordingHaptics>();
        Haptics::SetBackend(haptics);
        // As the game manager stores it: held at the 32-bit limits.
        cashToken = bus->OnAddCash.Add(
            [](int v) { PlayerData::SetCash(PlayerData::Saturated(static_cast<int64_t>(PlayerData::Cash()) + v)); });
        totalToken = bus->OnUpdateCash.Add([](int v) { PlayerData::SetCash(v); });
        textToken = bus->OnUpdateCashText.Add([this](int v) { shown.push_back(v); });
        PlayerData::SetCash(0);
    }
    ~MoneyTest() override { Haptics::SetBackend(nullptr); }

    // The keeper at x = -10 with its wallet; the coin that flies to spots.
    void MakeWallet() {
        // No mounts are needed here. The start is 1.2 above the ground, hence the wait at the end.
        MakeKeeper({-10, 1.2f, 0}, {});
        // The fixture owns the template and the wallet gets only a raw pointer to it, so the
        // template has to live as long as coins may be made from it.
        coinTemplate = GameObject::CreateTemplate("FlyingCoin");
        coinTemplate->AddComponent<Coin>();
        money = keeper->AddComponent<PlayerMoneyManager>();
        money->coinTemplate = TemplateRef(coinTemplate.get(), "FlyingCoin");
        StartPlay();
        Run(0.3);  // settle on the ground
    }
    FakeSpot* Spot(int cost, glm::vec3 at) {
        GameObject* o = GameObject::Create("Spot" + std::to_string(cost));
        o->SetTag("Purchasable");
        o->transform().SetPosition(at);
        // A trigger cube 3 units wide, centred on the spot: the keeper is inside it when within
        // 1.5 units along each axis, unless the object is scaled.
        auto* box = o->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {3, 3, 3};
        auto* s = o->AddComponent<FakeSpot>();
        // Nothing has been paid yet, so the remainder equals the price.
        s->cost = s->currentCost = cost;
        return s;
    }
    // Call it after the keeper has been placed, because it reads the position at that moment. The
    // wallet notices the spot on the next step.
    FakeSpot* SpotUnderKeeper(int cost) {
        glm::vec3 p = keeper->transform().position();
        return Spot(cost, {p.x, 0.5f, p.z});
    }
    Coin* LooseCoin(int reward, glm::vec3 at) {
        GameObject* o = GameObject::Create("Coin");
        o->SetTag("Money");
        o->transform().SetPosition(at);
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        auto* c = o->AddComponent<Coin>();
        c->rewardAmount = reward;
        return c;
    }

    std::shared_ptr<RecordingHaptics> haptics;
    EventToken cashToken = 0, totalToken = 0, textToken = 0;
    std::vector<int> shown;
    std::unique_ptr<GameObject> coinTemplate;
    PlayerMoneyManager* money = nullptr;
};

TEST(MoneyRules, GrowthFactorFollowsThePrice) {
    struct Case {
        int cost;
        // The cases sit on both sides of each limit: 500 and 3000 still belong to the lower
        // factor.
        float factor;
    } cases[] = {{10, 1.1f}, {500, 1.1f}, {501, 1.2f}, {3000, 1.2f}, {3001, 1.3f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(PlayerMoneyManager::SpeedFactorFor(c.cost), c.factor) << c.cost;
}

TEST_F(MoneyTest, StandingStillPaysInGrowingStepsCappedByCashAndPrice) {
    // The listed steps follow the growth factor's powers rounded down. At 1.1 the seventh power is
    // 1.95, which pays 1, and the eighth is 2.14, which pays 2. A price of 10 has 1 left after
    // that, so the last step is cut to 1. With 30 in cash against a price of 100, fifteen steps
    // use up 28 and the sixteenth, worth 4, is cut to the last 2.
    struct Case {
        int cost;
        int cash;
        std::vector<int> steps;  // empty: check the count and the last only
        size_t count;
        int last;
    } cases[] = {
        {10, 1000, {1, 1, 1, 1, 1, 1, 1, 2, 1}, 9, 1},
        {1000, 5000, {}, 29, 30},
        {100, 30, {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 2}, 16, 2},
    };
    MakeWallet();
    float x = -10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        PlayerData::SetCash(c.cash);
        // Each case on a fresh spot the keeper is placed on.
        move->PlaceCharacter({x, 1, 10});
        // The spots lie at x = -10, -4 and 2. They are 6 apart and 3 wide, so the keeper is clear
        // of the old one before the new one is entered.
        x += 6;
        FakeSpot* spot = SpotUnderKeeper(c.cost);
        // Long enough for the longest case: 29 steps at 0.06 s take about 1.7 s. The time left
        // over would expose payments made after the end.
        Run(5.0);
        // Stops the test on a wrong count, so that back() is not called on an empty list.
        ASSERT_EQ(spot->steps.size(), c.count);
        if (!c.steps.empty()) {
            EXPECT_EQ(spot->steps, c.steps);
        }
        EXPECT_EQ(spot->steps.back(), c.last);
        const int paid = std::accumulate(spot->steps.begin(), spot->steps.end(), 0);
        EXPECT_EQ(spot->taken, paid);
        EXPECT_EQ(PlayerData::Cash(), c.cash - paid);
        // Equal to this spot's own count, so the wallet's counter starts again with each spot.
        EXPECT_EQ(money->totalSpendCount, static_cast<int>(c.count));
    }
}

TEST_F(MoneyTest, StepsComeAtMostEveryFiftyMillisecondsWithACoinEverySecondStep) {
    MakeWallet();
    PlayerData::SetCash(1000);
    FakeSpot* spot = SpotUnderKeeper(1000);
    world.Step(Dt);  // the enter and the first step
    ASSERT_EQ(spot->steps.size(), 1u);
    EXPECT_EQ(Coin::All().size(), 0u);
    EXPECT_TRUE(haptics->Pulses().empty());
    Run(0.05);
    ASSERT_EQ(spot->steps.size(), 2u);  // 0.02 s steps: the next one 0.06 s after
    EXPECT_EQ(Coin::All().size(), 1u);  // the first coin flies with the second step
    EXPECT_EQ(haptics->Pulses().size(), 1u);
    EXPECT_TRUE(Coin::All()[0]->IsFlying());
    // The coin shows the spot's remaining price as it is when it lands.
    for (int i = 0; i < 60 && spot->texts.empty(); ++i) world.Step(Dt);
    ASSERT_EQ(spot->texts.size(), 1u);
    EXPECT_EQ(spot->texts.front(), std::to_string(spot->currentCost));
    // Two steps of 1 had been paid when the coin took off, leaving 998. A lower figure now shows
    // that payment went on during the flight and that the text was not fixed at take-off.
    EXPECT_LT(spot->currentCost, 1000 - 2);
}

TEST_F(MoneyTest, StepsFollowThePhysicsClockWhateverTheFrameRate) {
    // 60 frames a second over 0.02 s physics steps: a payment every third
    // physics step (0.06 s), never a fourth, as at a fixed step.
    MakeWallet();
    PlayerData::SetCash(100000);
    FakeSpot* spot = SpotUnderKeeper(100000);
    for (int i = 0; i < 120; ++i) world.Step(1.0f / 60.0f);
    ASSERT_GT(spot->physicsSteps.size(), 30u);
    for (size_t i = 1; i < spot->physicsSteps.size(); ++i)
        EXPECT_EQ(spot->physicsSteps[i] - spot->physicsSteps[i - 1], 3u) << "payment " << i;
}

TEST_F(MoneyTest, PaymentPausesWhileTheStickIsDeflected) {
    MakeWallet();
    PlayerData::SetCash(1000);
    FakeSpot* spot = Spot(1000, {-10, 0.5f, 0});
    // Stretches the trigger to 18 by 18, so that walking for 0.17 s at speed 5 stays well inside
    // it. The pause can then come only from the stick and not from leaving the spot.
    spot->transform().SetLocalScale({6, 1, 6});
    Run(0.2);
    const size_t before = spot->steps.size();
    ASSERT_GT(before, 0u);
    Steer({0.1f, 0.8f});
    world.Step(Dt);
    Run(0.15);
    EXPECT_TRUE(move->isMoving);
    // The count was taken before the stick moved, so even the first deflected frame must not pay.
    EXPECT_EQ(spot->steps.size(), before);
    Release();
    Run(0.3);
    EXPECT_GT(spot->steps.size(), before);
}

TEST_F(MoneyTest, OnlyAKeeperStandingOnTheSpotPays) {
    // Pressed against a hedge beside a spot: the keeper's body reaches over
    // the square's edge, its feet are not on it.
    MakeWallet();
    PlayerData::SetCash(1000);
    GameObject* hedge = GameObject::Create("Hedge");
    hedge->transform().SetPosition({-10, 1, 1.2f});
    hedge->AddComponent<BoxCollider>()->size = {6, 2, 1};
    FakeSpot* spot = Spot(1000, {-8.2f, 0.5f, 0});  // its square ends 0.3 m from the keeper's centre
    Steer({0, 1});
    Run(0.5);  // pressing into the hedge, going nowhere
    EXPECT_TRUE(spot->steps.empty()) << "walking asks to move";
    Release();
    Run(0.5);
    EXPECT_TRUE(spot->steps.empty()) << "beside the square is not on it";
    EXPECT_EQ(PlayerData::Cash(), 1000);

    spot->transform().SetPosition({-9.2f, 0.5f, 0});
    Run(0.5);
    EXPECT_FALSE(spot->steps.empty()) << "on the square, standing still";
}

TEST_F(MoneyTest, EnteringWithoutCashFlashesAndCashArrivingLaterPaysFromStepOne) {
    MakeWallet();
    PlayerData::SetCash(0);
    // A previous spot left the wallet's fields at a large step and price.
    FakeSpot* big = SpotUnderKeeper(5000);
    // Set before any step runs, so the wallet meets the big spot with money in hand. Above 3000
    // the factor is 1.3, and by the eighth step the payment has grown to 8.
    PlayerData::SetCash(5000);
    Run(0.5);
    PlayerData::SetCash(0);
    big->gameObject().SetActive(false);
    // A step with the spot switched off, so that the wallet is done with it before the next one
    // appears.
    world.Step(Dt);

    FakeSpot* spot = SpotUnderKeeper(10);
    Run(0.2);
    // Ten steps have passed, so the flash belongs to entering and is not repeated while waiting.
    EXPECT_EQ(spot->flashes, 1);
    EXPECT_TRUE(spot->steps.empty());
    PlayerData::SetCash(1000);
    Run(1.0);
    // Had the large step been carried over, the first payment would have been 8 or more instead of
    // 1.
    EXPECT_EQ(spot->steps, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 2, 1}));
}

TEST_F(MoneyTest, OnlyTheSpotSteppedOnLastIsPaidAndLeavingItHandsOverToTheOther) {
    MakeWallet();
    PlayerData::SetCash(1000);
    FakeSpot* first = SpotUnderKeeper(100);
    world.Step(Dt);
    // Placed exactly over the first, so the keeper stands in both at once.
    FakeSpot* second = SpotUnderKeeper(200);
    Run(0.5);
    const size_t firstSteps = first->steps.size();
    EXPECT_EQ(firstSteps, 1u);  // paid only before the second was entered
    EXPECT_FALSE(second->steps.empty());
    // FakeSpot has two bases, and the cast selects the interface part, which is the pointer the
    // wallet reports.
    EXPECT_EQ(money->Purchasable(), static_cast<IPurchasable*>(second));

    // The spot is moved and not the keeper, so the keeper never leaves the first one.
    second->transform().SetPosition({30, 0.5f, 30});  // the keeper is out of it
    world.Step(Dt);
    EXPECT_NE(money->Purchasable(), static_cast<IPurchasable*>(second));
    const size_t secondSteps = second->steps.size();
    Run(0.5);
    EXPECT_EQ(second->steps.size(), secondSteps);
    EXPECT_GT(first->steps.size(), firstSteps);
    EXPECT_EQ(first->steps[1], 1);  // taken up afresh from a step of 1
}

TEST_F(MoneyTest, ACoinLandingOnASpotDestroyedMeanwhileTouchesNothing) {
    MakeWallet();
    PlayerData::SetCash(1000);
    FakeSpot* spot = SpotUnderKeeper(1000);
    // Four steps: the second payment and its coin have happened, and the coin is still on its way.
    Run(0.08);
    ASSERT_EQ(Coin::All().size(), 1u);
    world.Destroy(&spot->gameObject());
    Run(1.0);  // under ASan a touch of the freed spot fails here
    EXPECT_TRUE(Coin::All().empty());
    EXPECT_EQ(money->Purchasable(), nullptr);
}

TEST_F(MoneyTest, PickedUpCoinsFlyAndPayOnArrivalWithOnePulsePerTenthOfASecond) {
    MakeWallet();
    // A starting balance other than 0 shows that rewards are added and do not replace it: 7 + 5 +
    // 5 = 17.
    PlayerData::SetCash(7);
    glm::vec3 p = keeper->transform().position();
    LooseCoin(5, p);
    LooseCoin(5, p + glm::vec3(0.2f, 0, 0));
    world.Step(Dt);
    // Both coins are touched in the same step, yet they share one pulse.
    EXPECT_EQ(haptics->Pulses().size(), 1u);
    ASSERT_EQ(Coin::All().size(), 2u);
    EXPECT_TRUE(Coin::All()[0]->IsFlying());
    Run(0.5);
    EXPECT_EQ(PlayerData::Cash(), 7);  // still in the air
    Run(0.4);
    EXPECT_EQ(PlayerData::Cash(), 17);
    EXPECT_TRUE(Coin::All().empty());
}

TEST_F(MoneyTest, TouchingAPileAnywhereCollectsTheCoinsLyingOnIt) {
    // A pile of 3 x 3 coins whose area covers them as drawn; the keeper walks
    // past its edge, out of reach of every single coin's own trigger.
    MakeWallet();
    PlayerData::SetCash(0);
    GameObject* pile = GameObject::Create("Pile");
    pile->SetTag("Money");
    pile->transform().SetPosition({-6, 0.12f, 1.2f});
    auto* area = pile->AddComponent<BoxCollider>();
    area->isTrigger = true;
    area->center = {0, 0.3f, 0};
    area->size = {1.6f, 0.8f, 1.6f};
    for (int x = -1; x <= 1; ++x)
        for (int z = -1; z <= 1; ++z) {
            Coin* c = LooseCoin(5, pile->transform().position() + glm::vec3(0.55f * x, 0, 0.55f * z));
            c->GetComponent<SphereCollider>()->radius = 0.1f;
            c->transform().SetParent(&pile->transform(), true);
        }
    Steer({1, 0});
    for (double t = 0; t < 3.0 && keeper->transform().position().x < -2.0f; t += Dt) world.Step(Dt);
    Release();
    Run(1.0);
    EXPECT_EQ(PlayerData::Cash(), 45) << "every coin of the pile";
    EXPECT_TRUE(Coin::All().empty());
}

TEST_F(MoneyTest, ACoinWithAPickUpRecordSavesItOnArrivalAndStaysHiddenForTheFullSave) {
    MakeWallet();
    PlayerData::SetCash(0);
    // Created with its record, as the content builds it: the coin takes it when it wakes.
    GameObject* object = GameObject::Create("StartCoin");
    // Held inactive because the record is added after the coin. If the coin woke at once, there
    // would be no record for it to take.
    object->SetActive(false);
    object->SetTag("Money");
    object->transform().SetPosition(keeper->transform().position());
    object->AddComponent<SphereCollider>()->isTrigger = true;
    Coin* coin = object->AddComponent<Coin>();
    coin->rewardAmount = 5;
    auto* record = object->AddComponent<FakeRecord>();
    object->SetActive(true);
    Run(1.0);
    EXPECT_EQ(PlayerData::Cash(), 5);
    EXPECT_EQ(record->saves, 1);
    // Coins without a record are gone after landing; this one survives, switched off, and the
    // report counts it neither as lying in the world nor as flying.
    ASSERT_TRUE(coin->IsAlive());
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(money->CoinsReport(), (nlohmann::json{{"world", 0}, {"flying", 0}}));
}

TEST_F(MoneyTest, WholePriceRunsTheCounterDownAndEndsOnTheStoredCash) {
    MakeWallet();
    PlayerData::SetCash(150);
    // The price is above the balance, so the purchase is refused as a whole: no cash leaves and
    // the counter does not move.
    money->UpgradeHousePurchase(200);
    Run(1.0);
    EXPECT_EQ(PlayerData::Cash(), 150);
    EXPECT_TRUE(shown.empty());

    PlayerData::SetCash(500);
    money->LevelPurchase(200);
    // The balance drops at once; only the number on screen takes its time.
    EXPECT_EQ(PlayerData::Cash(), 300);
    EXPECT_TRUE(Tweens::IsTweening(std::string(PlayerMoneyManager::LevelTweenId)));
    Run(0.2);
    bus->CallAddCash(50);  // a coin arrives during the run-down
    // Cleared after the coin's cash came in, so the checks below cover just the rest of the
    // run-down.
    shown.clear();
    Run(0.5);
    ASSERT_FALSE(shown.empty());
    // The purchase alone would end at 300. The 50 that came in later is included, so the counter
    // finishes on the balance as it stands then.
    EXPECT_EQ(shown.back(), 350);
    for (size_t i = 1; i < shown.size(); ++i) EXPECT_LE(shown[i], shown[i - 1] + 0);
}

// The counter's run-down adds what arrives meanwhile to the value shown: at
// a balance near the 32-bit limit that sum overflowed (an income collected
// within half a second of a cash upgrade), showing a negative cash.
TEST_F(MoneyTest, TheRunDownNearTheThirtyTwoBitLimitIsHeldThere) {
    MakeWallet();
    struct Case {
        int32_t cash;
        int cost;
        int arriving;
    } cases[] = {{2147483647, 100, 500}, {2147483647, 1, 2147483647}, {2147483000, 2147483000, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cash) + " - " + std::to_string(c.cost) + " + " + std::to_string(c.arriving));
        PlayerData::SetCash(c.cash);
        money->UpgradeHousePurchase(c.cost);
        Run(0.1);
        bus->CallAddCash(c.arriving);
        shown.clear();
        Run(0.6);
        ASSERT_FALSE(shown.empty());
        for (int v : shown) EXPECT_GE(v, 0);
        EXPECT_EQ(shown.back(), PlayerData::Cash());
        EXPECT_EQ(PlayerData::Cash(), PlayerData::Saturated(int64_t{c.cash} - c.cost + c.arriving));
    }
}

TEST_F(MoneyTest, InterfaceCoinsPayTheWholeReward) {
    // Division rounds down and the last coin takes the remainder: 95 over 10 gives nine coins of 9
    // and one of 14. With 7 over 10, nine coins carry 0 and the last carries all 7.
    EXPECT_EQ(UICoin::SplitReward(95, 10), (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9, 9, 14}));
    EXPECT_EQ(UICoin::SplitReward(7, 10), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));
    PlayerData::SetCash(3);
    GameObject* counter = GameObject::Create("CashText");
    counter->transform().SetPosition({900, 1800, 0});
    for (int part : UICoin::SplitReward(95, 10)) {
        GameObject* o = GameObject::Create("UICoin");
        o->transform().SetPosition({540, 960, 0});
        auto* c = o->AddComponent<UICoin>();
        c->reward = part;
        c->InitEndLevel(counter->transform());
    }
    Run(1.6);
    EXPECT_EQ(PlayerData::Cash(), 98);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 98);
}

TEST_F(MoneyTest, AFountainCoinFollowsOneArcFromWhereItStarted) {
    // No keeper is made in this test, so nothing can pick the coin up during its arc.
    Coin* coin = LooseCoin(5, {2, 1, 3});
    world.Step(Dt);
    coin->DoFountain();
    float highest = 0;
    // 110 steps are 2.2 s, enough for the arc to finish. The top is sampled once a step and may
    // fall between two samples, hence the wider tolerance on it.
    for (int i = 0; i < 110; ++i) {
        world.Step(Dt);
        highest = std::max(highest, coin->transform().position().y);
    }
    // The fountain does not leave the coin marked as flying to a target.
    EXPECT_FALSE(coin->IsFlying());
    EXPECT_NEAR(coin->transform().position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(highest, 1.0f + 2.0f, 0.05f);  // start and end at 1, peak 2 above
}

}  // namespace
}  // namespace game::test
