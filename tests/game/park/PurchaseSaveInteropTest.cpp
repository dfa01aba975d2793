// A save file the game wrote after purchases reads back in the reference
// runtime (Mono's binary serializer), field for field: the tile and
// enclosure spots' records and the species flags.
#include "ParkScene.h"

#include "game/park/EnclosureDataManager.h"
#include "support/MonoSaveDump.h"

namespace game::test {
namespace {

class PurchaseSaveInteropTest : public ParkScene {};

// Covers the three states a record can be in: bought, partly paid, and a species flag that is set
// next to one that is not. Without Mono the test is skipped rather than failed.
TEST_F(PurchaseSaveInteropTest, ReferenceRuntimeReadsTheSpotsAndFlagsAfterPurchases) {
    if (!testsupport::MonoInstalled()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
    Spot bought = Tile("Bought", 10, 0);
    Spot paying = Tile("Paying", 1000, 0, 5);
    // Replaces the readable id from Tile with one in GUID form, since the id is the first word of
    // each dumped line.
    bought.tile->GetComponent<SaveableEntity>()->_id.Value = "0f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0";
    paying.tile->GetComponent<SaveableEntity>()->_id.Value = "a1b2c3d4-e5f6-4789-9abc-def012345678";
    GameObject* penObject = GameObject::Create("StegoPen", level);
    auto* pen = penObject->AddComponent<Enclosure>();
    pen->dinosaurType = DinosaurType::Stegosaurus;
    GameObject* penSpotObject = GameObject::Create("StegoSpot", level);
    penSpotObject->AddComponent<SaveableEntity>()->_id.Value = "5e4d3c2b-1a09-4876-b543-210fedcba987";
    auto* penSpot = penSpotObject->AddComponent<EnclosurePurchase>();
    penSpot->cost = 40;
    penSpot->enclosureToUnlock = pen;
    EnclosurePurchaseDataSO flags;
    flags.enclosurePurchaseDatas.resize(2);
    flags.enclosurePurchaseDatas[0].type = DinosaurType::Stegosaurus;
    flags.enclosurePurchaseDatas[1].type = DinosaurType::TRex;
    GameObject* flagsObject = GameObject::Create("EnclosureData", level);
    flagsObject->AddComponent<SaveableEntity>()->_id.Value = "3c9d1f0e-7b2a-4c55-9e61-0a8b7c6d5e4f";
    flagsObject->AddComponent<EnclosureDataManager>()->purchaseData = &flags;
    Build();

    Buy(*bought.tile);
    // 300 of 1000 leaves 700, the currentCost expected below.
    paying.tile->SpendMoney(300);
    Buy(*penSpot);
    // Lets the one-second reveals of both bought spots run, so the save is taken with their spots
    // already inactive.
    Run(1.1);
    saves->Save();
    saves->Save();  // the second full save reads the first back and merges into it

    auto [code, out] = testsupport::DumpSaveWithMono(dir, dir / "save.txt");
    // On failure the dump's own output is shown, which carries the reader's error text.
    ASSERT_EQ(code, 0) << out;
    // The dump is compared as a whole, so a missing, extra or reordered field fails too. Species
    // are written as numbers: Stegosaurus appears as 4 and TRex as 5, and only the first was
    // bought.
    EXPECT_EQ(out,
              "0f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0 TilePurchase TilePurchase+SaveData isPurchased=True,currentCost=0\n"
              "a1b2c3d4-e5f6-4789-9abc-def012345678 TilePurchase TilePurchase+SaveData isPurchased=False,currentCost=700\n"
              "5e4d3c2b-1a09-4876-b543-210fedcba987 EnclosurePurchase EnclosurePurchase+SaveData "
              "isPurchased=True,currentCost=0\n"
              "3c9d1f0e-7b2a-4c55-9e61-0a8b7c6d5e4f EnclosureDataManager EnclosurePurchaseData[] "
              "{type=4,isPurchased=True},{type=5,isPurchased=False}\n");
}

}  // namespace
}  // namespace game::test
