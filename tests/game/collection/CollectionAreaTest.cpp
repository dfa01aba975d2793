// The collection board's ring and its locks: standing still opens the board
// a quarter second after timeToOpenUI, moving never does, the counter counts
// the caught species among the shown slots, and a locked area opens when
// its awaited tile is bought, at once if that happened before the start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/collection/CollectionArea.h"
#include "game/collection/CollectionManager.h"
#include "game/collection/CollectionUI.h"
#include "game/collection/CollectionUIItem.h"
#include "game/core/SaveableEntity.h"
#include "game/park/TilePurchase.h"
#include "game/park/WorldLabel.h"
#include "tests/game/core/CoreFixture.h"

namespace game {
namespace {

using engine::GameObject;
using T = DinosaurType;

class CollectionAreaTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        asset = std::make_unique<DinosaurCaptureDataSO>();
        for (int i = 0; i < 8; ++i) {
            DinosaurCaptureData d;
            d.type = static_cast<T>(i);
            asset->dinosaurCaptureDatas.push_back(d);
        }
        auto* manager = GameObject::Create("Collection")->AddComponent<CollectionManager>();
        manager->dinosaurCaptureDataSO = asset.get();
    }
    void TearDown() override {
        world.reset();
        asset.reset();
        CoreTest::TearDown();
    }
    // An area with eight slots (the first eight species), locked until `tile` is bought if one is given.
    CollectionArea* MakeArea(TilePurchase* tile = nullptr) {
        auto* root = GameObject::Create("CollectionBoard");
        root->SetActive(false);
        area = root->AddComponent<CollectionArea>();
        area->tilePurchase = tile;
        auto* ring = GameObject::Create("Ring", root);
        area->standCircle = ring;
        auto* holder = GameObject::Create("BoardHolder", root);
        auto* boardObject = GameObject::Create("Board", holder);
        boardObject->AddComponent<WorldLabel>()->startHidden = true;
        board = boardObject->AddComponent<CollectionUI>();
        board->counterText = GameObject::Create("Counter", boardObject)->AddComponent<engine::Text>();
        board->counterText->text = "0";
        auto* slots = GameObject::Create("Slots", boardObject);
        area->uiItemParent = slots;
        for (int i = 0; i < 8; ++i) {
            auto* slot = GameObject::Create("Slot" + std::to_string(i), slots);
            slot->AddComponent<engine::Image>()->sprite = "lock";
            auto* item = slot->AddComponent<CollectionUIItem>();
            item->type = static_cast<T>(i);
            item->openSprite = "dino_" + std::to_string(i);
            item->collectionUI = board;
        }
        root->SetActive(true);
        Step();
        return area;
    }
    // Physics steps of the keeper on the ring.
    void Stand(float seconds, bool moving = false) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.02f) {
            area->RingStay(0.02f, moving);
            Step();
        }
    }
    bool BoardShown() const { return board->gameObject().activeInHierarchy(); }

    std::unique_ptr<DinosaurCaptureDataSO> asset;
    CollectionArea* area = nullptr;
    CollectionUI* board = nullptr;
};

TEST_F(CollectionAreaTest, StandingStillOpensTheBoardAQuarterSecondLaterAndMovingNever) {
    for (T caught : {T::Brachiosaurus, T::Stegosaurus, T::Velociraptor}) asset->OnCatch(caught);
    MakeArea();
    EXPECT_FALSE(BoardShown());
    area->RingEnter();
    Stand(3.0f, true);
    EXPECT_FALSE(BoardShown()) << "moving on the ring never opens it";
    Stand(1.04f);  // a second of steps summed in floats falls a hair short of it
    EXPECT_FALSE(BoardShown()) << "the board waits a quarter second";
    Step(15);
    ASSERT_TRUE(BoardShown());
    EXPECT_EQ(board->counterText->text, "3/8");
    EXPECT_EQ(board->GetMaxDinoCount(), 8);
    EXPECT_EQ(board->items.size(), 8u);
    EXPECT_TRUE(board->items[4]->isOpened);
    EXPECT_EQ(board->items[4]->image->sprite, "dino_4") << "a caught species shows its picture";
    EXPECT_EQ(board->items[1]->image->sprite, "lock") << "an uncaught one keeps its own";

    // Closed and still on the ring: only leaving and coming back opens it again.
    board->CloseUI();
    Step(30);
    ASSERT_FALSE(BoardShown());
    Stand(2.0f);
    Step(15);
    EXPECT_FALSE(BoardShown());
    area->RingExit();
    area->RingEnter();
    Stand(1.04f);
    Step(15);
    EXPECT_TRUE(BoardShown());
}

TEST_F(CollectionAreaTest, LeavingBeforeTheQuarterSecondOpensNothing) {
    MakeArea();
    area->RingEnter();
    Stand(1.04f);
    area->RingExit();
    Step(30);
    EXPECT_FALSE(BoardShown());
    area->RingEnter();
    Stand(1.04f);
    Step(15);
    EXPECT_TRUE(BoardShown()) << "while staying it would have opened";
}

TEST_F(CollectionAreaTest, ALockedAreaOpensWithItsTileBoughtNowOrBeforeTheStart) {
    struct Case {
        const char* name;
        bool boughtBefore;
    };
    for (const Case c : {Case{"bought while playing", false}, Case{"bought before the start", true}}) {
        SCOPED_TRACE(c.name);
        auto* tileObject = GameObject::Create("TileSpot");
        tileObject->SetActive(false);  // a spot that is not set up: its state alone matters here
        auto* tile = tileObject->AddComponent<TilePurchase>();
        tile->SetIsPurchased(c.boughtBefore);
        auto* other = GameObject::Create("OtherSpot");
        other->SetActive(false);
        auto* otherTile = other->AddComponent<TilePurchase>();
        MakeArea(tile);
        if (c.boughtBefore) {
            EXPECT_FALSE(area->Locked());
            EXPECT_TRUE(area->standCircle->activeSelf());
            continue;
        }
        EXPECT_TRUE(area->Locked());
        EXPECT_FALSE(area->standCircle->activeSelf()) << "locked: the ring is hidden";
        TilePurchase::OnPurchase.Invoke(otherTile);
        EXPECT_TRUE(area->Locked()) << "another tile opens nothing";
        TilePurchase::OnPurchase.Invoke(tile);
        EXPECT_FALSE(area->Locked());
        EXPECT_TRUE(area->standCircle->activeSelf());
    }
}

}  // namespace
}  // namespace game
