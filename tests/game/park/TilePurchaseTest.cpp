// Tile spots: the priority groups and the arrow, the purchase timeline with
// its side effects, restored records, the red flash, and a level unloaded
// while a purchase is still pending.
#include "ParkScene.h"

#include "engine/platform/Preferences.h"
#include "game/core/PlayerData.h"
#include "game/park/DestroyObjectOnPurchase.h"
#include "game/park/DisableCollider.h"
#include "game/park/SpawnWait.h"

namespace game::test {
namespace {

using TilePurchaseTest = ParkScene;

// priortyList holds the number of unbought spots per group, and a group is offered once the one
// before it has reached 0. A spot with isSkipPriority is on offer from the start and is left out
// of both the counts and the arrow.
TEST_F(TilePurchaseTest, TheNextGroupComesOnOfferWhenTheGroupBeforeIsBoughtOut) {
    Spot a = Tile("A", 10, 0, 0);
    Spot b = Tile("B", 10, 0, 5);
    Spot c = Tile("C", 50, 1, 10);
    Spot skip = Tile("Skip", 30, 0, 15, true);
    Build();
    // Group 0 counts A and B but not Skip, which has the same group number; group 1 counts C.
    EXPECT_EQ(priority->priortyList, (std::vector<int>{2, 1}));
    EXPECT_TRUE(a.tile->OnOffer());
    EXPECT_TRUE(b.tile->OnOffer());
    EXPECT_TRUE(skip.tile->OnOffer());
    EXPECT_FALSE(c.tile->OnOffer());
    EXPECT_FALSE(c.ui->activeSelf());
    EXPECT_FALSE(a.tile->mapPrio->gameObject().activeSelf()) << "group 0 shows no priority number";
    EXPECT_EQ(ArrowTarget(), "B") << "the spot put on offer last, never the skipping one";

    Buy(*a.tile);
    // Each purchase is followed by more than one second, so that its reveal has run before the
    // next check.
    Run(1.1);
    // B is still unbought, so group 0 stands at 1 and C has to wait.
    EXPECT_FALSE(c.tile->OnOffer());
    EXPECT_FALSE(a.tile->gameObject().activeSelf());

    Buy(*b.tile);
    Run(1.1);
    EXPECT_TRUE(c.tile->OnOffer());
    EXPECT_TRUE(c.tile->mapPrio->gameObject().activeSelf());
    EXPECT_EQ(ArrowTarget(), "C");

    Buy(*c.tile);
    Run(1.1);
    EXPECT_EQ(ArrowTarget(), "") << "the last group is bought out";
    Buy(*skip.tile);
    Run(1.1);
    // Buying the skipping spot must not take its group below 0, since it was never added.
    EXPECT_EQ(priority->priortyList, (std::vector<int>{0, 0}));
}

// The list has entries for groups 0 and 1 only, so group 7 has no count to join. The spot is
// reported and left out, and the others in the level work as usual.
TEST_F(TilePurchaseTest, AGroupOutsideThePriorityListIsLoggedAndNeverOffered) {
    // Created before Build, because the error is written while the level wakes.
    LogCapture log;
    Spot lost = Tile("Lost", 10, 7);
    Spot fine = Tile("Fine", 10, 0, 5);
    Build();
    EXPECT_FALSE(lost.tile->OnOffer());
    EXPECT_TRUE(fine.tile->OnOffer());
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
    // Buying out group 0 moves the offer on, but still does not reach the spot outside the list.
    Buy(*fine.tile);
    Run(1.1);
    EXPECT_FALSE(lost.tile->OnOffer());
}

// Follows one purchase through its moments. At the payment the walkway opens, its preference is
// stored and the record is captured; at 1 s the content, sound, haptic pulse, analytics entry and
// bake request come together; at 1.5 s the outside group appears and the crate goes; at 2.5 s the
// group inside the content appears.
TEST_F(TilePurchaseTest, APurchaseRunsItsStepsOnTheirTimeline) {
    PlayerData::SetCurrentLevel(0);
    Spot s = Tile("Gate", 40, 0);
    GameObject* crate = GameObject::Create("Crate", level);
    s.tile->disableObjectList = {crate};
    s.tile->disableObjectDelay = 0.5f;
    // A walkway group, a held-back group outside the content and one inside it.
    GameObject* walk = GameObject::Create("Walk", level);
    auto* path = walk->AddComponent<VisitorPath>();
    auto* paths = GameObject::Create("Paths", level)->AddComponent<PathManager>();
    PathUnlock group;
    group.paths = {path};
    group.onThisTilePurchase = s.tile;
    paths->pathUnlocks = {group};
    // Stands beside the content, so it is active throughout and its wait does not depend on the
    // reveal.
    GameObject* outside = GameObject::Create("Outside", level);
    outside->AddComponent<SpawnWait>()->waitThisTilePurchase = s.tile;
    GameObject* outsideDino = GameObject::Create("OutsideDino", outside);
    outsideDino->AddComponent<BoxCollider>();
    // A child of the content, so it is inactive until the reveal and its dinosaur comes out a
    // second later than the one outside.
    GameObject* inside = GameObject::Create("Inside", s.content);
    inside->AddComponent<SpawnWait>()->waitThisTilePurchase = s.tile;
    GameObject* insideDino = GameObject::Create("InsideDino", inside);
    insideDino->AddComponent<BoxCollider>();
    Build();
    EXPECT_FALSE(walk->activeSelf());
    EXPECT_FALSE(s.content->activeSelf()) << "the level hides unbought content on its first frame";
    EXPECT_FALSE(outsideDino->activeSelf());
    EXPECT_EQ(s.label->text, "40");

    s.tile->SpendMoney(15);
    EXPECT_EQ(s.tile->CurrentCost(), 25);
    EXPECT_FALSE(s.tile->IsPurchased());
    s.tile->SpendMoney(30);  // more than is left: 0, never below
    EXPECT_EQ(s.tile->CurrentCost(), 0);
    EXPECT_TRUE(s.tile->IsPurchased());
    EXPECT_TRUE(walk->activeSelf()) << "walkways open at once";
    // The leading 1 is the number of walkways in the group.
    EXPECT_EQ(Preferences::GetInt("1_Gate (TilePurchase)_", 0), 1);
    ASSERT_NE(saves->stateFile.Find("id-Gate"), nullptr) << "captured at once";
    // Analytics waits for the reveal, unlike the preference and the record above.
    EXPECT_TRUE(Progressions().empty());

    // The runs add up: 0.96 s, then 1.02, 1.54 and 2.54 s after the payment, each a little to one
    // side of the moment being checked.
    Run(0.96);
    EXPECT_FALSE(s.content->activeSelf());
    Run(0.06);  // 1 s: the reveal
    EXPECT_TRUE(s.content->activeSelf());
    EXPECT_FALSE(s.tile->gameObject().activeSelf());
    // Level 0 and the name of the content object, not that of the spot.
    EXPECT_EQ(Progressions(), (std::vector<std::string>{"0_GateContent_Purchase"}));
    EXPECT_EQ(Plays("tile_purchase"), 1u);
    EXPECT_EQ(haptics->Pulses(), (std::vector<int>{60}));
    EXPECT_EQ(bakeRequests, 1);
    EXPECT_FALSE(insideDino->activeSelf());
    EXPECT_TRUE(crate->activeSelf());
    Run(0.52);  // 1.5 s and a frame
    EXPECT_TRUE(outsideDino->activeSelf());
    EXPECT_FALSE(crate->activeSelf()) << "hidden disableObjectDelay after the reveal";
    EXPECT_FALSE(insideDino->activeSelf());
    Run(1.0);  // 2.5 s
    EXPECT_TRUE(insideDino->activeSelf());
}

// The price is 1000 in each case. A stored cost above it is cut back to 1000 and the spot stays
// for sale; one below 0 becomes 0, which means bought; a bought spot that still owes 300 is
// treated as paid. These three corrections are logged, while a consistent record passes silently.
TEST_F(TilePurchaseTest, RestoredRecordsAreCheckedAndABoughtSpotComesBackWithoutEffects) {
    struct Case {
        const char* name;
        bool bought;
        int stored;
        bool wantBought;
        int wantCost;
        bool logged;
    } cases[] = {
        {"Part", false, 700, false, 700, false},
        {"Done", true, 0, true, 0, false},
        {"Over", false, 5000, false, 1000, true},
        {"Negative", false, -20, true, 0, true},
        {"Owing", true, 300, true, 0, true},
    };
    std::vector<Spot> spots;
    float x = 0;
    for (const Case& c : cases) {
        spots.push_back(Tile(c.name, 1000, 0, x += 5));
        // The record goes in before Build, under the id that Tile gave the spot.
        Saved(c.name, c.bought, c.stored);
    }
    GameObject* crate = GameObject::Create("Crate", level);
    // Objects to be hidden by a purchase must also go after a restart, since the level is created
    // with them in place. The delay still applies, so the crate is there after Build and gone 0.4
    // s later.
    spots[1].tile->disableObjectList = {crate};
    spots[1].tile->disableObjectDelay = 0.3f;
    LogCapture log;
    Build();
    for (size_t i = 0; i < spots.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(spots[i].tile->IsPurchased(), cases[i].wantBought);
        EXPECT_EQ(spots[i].tile->CurrentCost(), cases[i].wantCost);
        EXPECT_EQ(spots[i].content->activeSelf(), cases[i].wantBought);
        bool logged = false;
        // An error is matched to its case by the spot's name in the text, so a case name must not
        // occur in another case's message.
        for (auto& line : log.Texts(LogLevel::Error)) logged = logged || line.find(cases[i].name) != std::string::npos;
        EXPECT_EQ(logged, cases[i].logged);
    }
    EXPECT_EQ(spots[0].label->text, "700");
    EXPECT_FALSE(spots[1].ui->activeSelf());
    EXPECT_TRUE(crate->activeSelf());
    Run(0.4);
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_TRUE(Progressions().empty());
    EXPECT_EQ(Plays("tile_purchase"), 0u);
    // Part and Over are the two still unbought; the other three came back as bought.
    EXPECT_EQ(priority->priortyList[0], 2) << "only the unbought spots count in their group";
}

// The entry is a plain number where the spot expects a record with fields. It is refused as a
// whole, and the spot starts as if nothing had been saved.
TEST_F(TilePurchaseTest, ARecordOfTheWrongShapeIsLoggedAndTheSpotKeepsItsPrice) {
    Spot s = Tile("Odd", 100, 0);
    engine::nrbf::StringMap entity;
    entity.Set("TilePurchase", engine::nrbf::Value(int32_t{5}));
    saves->stateFile.Set("id-Odd", entity.ToValue());
    LogCapture log;
    Build();
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(s.tile->CurrentCost(), 100);
    EXPECT_TRUE(s.tile->OnOffer());
}

// With no tileToUnlock there is nothing to sell, so the spot switches off its trigger and its UI
// and does not count in its group. If it did count, the group could never be bought out.
TEST_F(TilePurchaseTest, ASpotWithoutContentIsOnlyABlocker) {
    Spot s = Tile("Wall", 100, 0);
    // Cleared before Build, since the spot decides on waking whether it is a blocker.
    s.tile->tileToUnlock = nullptr;
    Build();
    EXPECT_TRUE(s.tile->JustForCollider());
    EXPECT_FALSE(s.tile->triggerCollider->enabled());
    EXPECT_FALSE(s.ui->activeSelf());
    EXPECT_EQ(priority->priortyList[0], 0);
    EXPECT_FALSE(s.tile->OnOffer());
}

// A call during a running flash is ignored. The checks fall 0.96, 1.46 and 2.06 s after the first
// call; had the second call restarted the flash, it would still be running at 2.06 s.
TEST_F(TilePurchaseTest, TwoFlashesHalfASecondApartMakeOneTwoSecondFlash) {
    Spot s = Tile("Red", 100, 0);
    Build();
    s.tile->FlashRed();
    Run(0.5);
    s.tile->FlashRed();
    // The ignored call gives no haptic pulse either.
    EXPECT_EQ(haptics->Pulses().size(), 1u);
    Run(0.46);
    EXPECT_LT(s.tile->squareImage->color.g, 0.1f) << "nearly red after 1 s";
    EXPECT_TRUE(s.tile->flashing);
    Run(0.5);
    EXPECT_TRUE(s.tile->flashing);
    Run(0.6);
    EXPECT_FALSE(s.tile->flashing);
    // The flash has to put back both the colour and the label's scale, or the spot would stay
    // tinted or enlarged.
    EXPECT_EQ(s.tile->squareImage->color, glm::vec4(1, 1, 1, 1));
    EXPECT_NEAR(s.label->transform().localScale().x, 1.0f, 1e-4f);
}

// The level goes while the reveal is still waiting. Its listener, the manager instance and the
// list of spots must go with it, since they are reached through static calls and would otherwise
// carry over into the next level.
TEST_F(TilePurchaseTest, UnloadingTheLevelBeforeTheRevealLeavesNothingBehind) {
    Spot s = Tile("Late", 10, 0);
    Build();
    const size_t listeners = PriorityManager::onObjectRemoved().Count();
    EXPECT_EQ(listeners, 1u);
    Buy(*s.tile);
    world->Destroy(level);
    // Destroy takes effect in the course of the next step, so the checks come after it.
    Step();
    EXPECT_EQ(PriorityManager::onObjectRemoved().Count(), 0u);
    EXPECT_EQ(PriorityManager::Instance(), nullptr);
    EXPECT_TRUE(PurchaseSpot::All().empty());
    Run(3.0);  // the pending reveal went with the level
    EXPECT_TRUE(Progressions().empty());
    // The purchase itself is not lost: its record was captured when the price reached 0, before
    // the level went.
    ASSERT_NE(saves->stateFile.Find("id-Late"), nullptr);
}

// A partial payment is not captured when it is made. The record is written as the level is
// destroyed, so a player who leaves after paying 300 of 1000 finds 700 left to pay.
TEST_F(TilePurchaseTest, LeavingTheLevelKeepsWhatWasPaidInMemory) {
    Spot s = Tile("Half", 1000, 0);
    Build();
    s.tile->SpendMoney(300);
    EXPECT_EQ(saves->stateFile.Find("id-Half"), nullptr) << "payments alone are not captured";
    world->Destroy(level);
    Step();
    ASSERT_NE(saves->stateFile.Find("id-Half"), nullptr);
    auto record = engine::nrbf::FromRecord<TilePurchase::SaveData>(
        engine::nrbf::StringMap::FromValue(saves->stateFile.At("id-Half")).At("TilePurchase"));
    EXPECT_FALSE(record.isPurchased);
    EXPECT_EQ(record.currentCost, 700);
}

// Destroy only marks the old level, so for a moment both managers exist. The new one becomes the
// instance at once, and the old one's removal in the following step must not clear it.
TEST_F(TilePurchaseTest, TheNextLevelsManagerTakesOverWhileTheOldLevelIsStillGoing) {
    Build();
    world->Destroy(level);
    GameObject* next = GameObject::Create("Next");
    auto* nextPriority = GameObject::Create("Priority", next)->AddComponent<PriorityManager>();
    EXPECT_EQ(PriorityManager::Instance(), nextPriority);
    Step();
    EXPECT_EQ(PriorityManager::Instance(), nextPriority);
}

// Both objects react as soon as the price reaches 0, without waiting for the one-second reveal.
// The collider switches off in that same call, while the obstacle needs its dissolveTime before it
// is deactivated.
TEST_F(TilePurchaseTest, AnObstacleDissolvesAndAColliderSwitchesOffOnTheirPurchase) {
    Spot s = Tile("Rock", 10, 0);
    GameObject* rock = GameObject::Create("Boulder", level);
    auto* renderer = rock->AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>();
    // The same material fills both slots, yet the obstacle must hold two entries, one per slot.
    renderer->SetSharedMaterials({shared.get(), shared.get()});
    auto* dissolve = rock->AddComponent<DestroyObjectOnPurchase>();
    dissolve->onPurchaseTile = s.tile;
    dissolve->dissolveTime = 0.5f;
    GameObject* fence = GameObject::Create("Fence", level);
    auto* fenceBox = fence->AddComponent<BoxCollider>();
    fence->AddComponent<DisableCollider>()->onPurchaseThis = s.tile;
    Build();
    ASSERT_EQ(dissolve->materials.size(), 2u);
    Buy(*s.tile);
    EXPECT_FALSE(fenceBox->enabled());
    EXPECT_TRUE(dissolve->IsDissolving());
    // 0.3 of 0.5 s: the dissolve is well under way but the object is still there. After another
    // 0.3 s it is past its end.
    Run(0.3);
    EXPECT_GT(dissolve->materials[0]->GetFloat("_Clip"), 0.3f);
    EXPECT_TRUE(rock->activeSelf());
    Run(0.3);
    EXPECT_FALSE(rock->activeSelf());
    // Looks at the second entry, as the first was checked above, to show that both reach the end
    // value.
    EXPECT_FLOAT_EQ(dissolve->materials[1]->GetFloat("_Clip"), 1.0f);
}

// The obstacle asks for a navigation rebuild when it has gone and not when it is bought, once for
// each of its two material slots. The pen's own reveal, which falls within the last run, adds no
// request.
TEST_F(TilePurchaseTest, AnObstacleDissolvingAfterAnEnclosurePurchaseAsksForOneRebuildPerMaterial) {
    GameObject* penObject = GameObject::Create("Pen", level);
    auto* pen = penObject->AddComponent<Enclosure>();
    GameObject* spotObject = GameObject::Create("PenSpot", level);
    auto* spot = spotObject->AddComponent<EnclosurePurchase>();
    spot->cost = 40;
    spot->enclosureToUnlock = pen;
    GameObject* bush = GameObject::Create("Bush", level);
    auto shared = std::make_shared<Material>();
    bush->AddComponent<MeshRenderer>()->SetSharedMaterials({shared.get(), shared.get()});
    auto* dissolve = bush->AddComponent<DestroyObjectOnPurchase>();
    dissolve->onPurchaseEnclosure = spot;
    dissolve->dissolveTime = 0.5f;
    Build();
    Buy(*spot);
    Run(0.3);
    EXPECT_EQ(bakeRequests, 0);
    Run(0.3);
    EXPECT_FALSE(bush->activeSelf());
    EXPECT_EQ(bakeRequests, 2);
    // Together with the runs before it this passes both the reveal at 1 s and the re-check, so a
    // second dissolve would have raised the count.
    Run(2.0);  // the re-check a second after enabling does not dissolve it again
    EXPECT_EQ(bakeRequests, 2);
}

}  // namespace
}  // namespace game::test
