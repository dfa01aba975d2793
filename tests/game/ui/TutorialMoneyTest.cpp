// The tutorial's start coins: the first step waits for all of them, so only
// the coin that leaves none of its row behind tells it, wherever the
// player started picking and whatever was picked before a restart.
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Binding.h"
#include "engine/scene/GameObject.h"
#include "game/ui/TutorialMoney.h"
#include "tests/game/core/CoreFixture.h"

namespace game::test {
namespace {

class TutorialMoneyTest : public fixture::CoreTest {
protected:
    std::vector<TutorialMoney*> Row(int count, bool firstCollected = false) {
        engine::GameObject* row = engine::GameObject::Create("StartCoins");
        std::vector<TutorialMoney*> coins;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* o = engine::GameObject::Create("Coin", row);
            o->SetActive(false);
            auto* c = o->AddComponent<TutorialMoney>();
            c->isCollected = firstCollected && i == 0;  // as a restored record says
            c->onAllCollected.bindings.push_back({engine::Ref<engine::Object>(c), "TestRow.Done", {}});
            o->SetActive(true);
            coins.push_back(c);
        }
        return coins;
    }
    void SetUp() override {
        CoreTest::SetUp();
        engine::MethodRegistry::Register("TestRow.Done", engine::MethodRegistry::ArgKind::None,
                                         [this](engine::Object&, const engine::BindingArg&) { ++done; });
    }
    int done = 0;
};

TEST_F(TutorialMoneyTest, OnlyTheLastCoinOfTheRowTellsTheTutorial) {
    auto coins = Row(3);
    coins[2]->Save();
    coins[0]->Save();
    EXPECT_EQ(done, 0);
    coins[1]->Save();
    EXPECT_EQ(done, 1);
}

TEST_F(TutorialMoneyTest, ACoinPickedUpBeforeARestartIsGoneAndDoesNotCount) {
    auto coins = Row(2, true);
    Step();  // the collected one removes itself
    coins[1]->Save();
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace game::test
