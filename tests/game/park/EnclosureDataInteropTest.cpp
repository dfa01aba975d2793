// The species flags in a save file the game wrote read back in the reference
// runtime (Mono's binary serializer) as an EnclosurePurchaseData array.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/park/EnclosureDataManager.h"
#include "support/MonoSaveDump.h"
#include "tests/game/core/CoreFixture.h"

namespace game {
namespace {

// Buys one of three species, saves twice and has Mono print the save file, so the format is judged
// by a reader other than the game's own codec. The manager is assembled on an inactive object,
// woken, given a purchase and then saved, in that order, since the save must carry the changed
// flag. Without mcs and mono the test is skipped rather than failed.
class EnclosureDataInteropTest : public fixture::CoreTest {};

TEST_F(EnclosureDataInteropTest, ReferenceRuntimeReadsTheSpeciesFlags) {
    if (!testsupport::MonoInstalled()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
    EnclosurePurchaseDataSO asset;
    asset.enclosurePurchaseDatas.resize(3);
    asset.enclosurePurchaseDatas[0].type = DinosaurType::Stegosaurus;
    asset.enclosurePurchaseDatas[1].type = DinosaurType::TRex;
    asset.enclosurePurchaseDatas[2].type = DinosaurType::Kentrosaurus;
    auto* object = engine::GameObject::Create("EnclosureData");
    // The id and purchaseData must be in place before the components wake at SetActive(true).
    object->SetActive(false);
    object->AddComponent<SaveableEntity>()->_id.Value = "3c9d1f0e-7b2a-4c55-9e61-0a8b7c6d5e4f";
    auto* manager = object->AddComponent<EnclosureDataManager>();
    manager->purchaseData = &asset;
    auto* saves = engine::GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
    object->SetActive(true);
    manager->CheckPurchase(DinosaurType::TRex);
    saves->Save();
    saves->Save();  // read back and merged

    auto [code, out] = testsupport::DumpSaveWithMono(dir, dir / "save.txt");
    ASSERT_EQ(code, 0) << out;
    // Entries keep the asset's order, the type is printed as its enum number, and only the TRex
    // entry, 5, turns True.
    EXPECT_EQ(out,
              "3c9d1f0e-7b2a-4c55-9e61-0a8b7c6d5e4f EnclosureDataManager EnclosurePurchaseData[] "
              "{type=4,isPurchased=False},{type=5,isPurchased=True},{type=16,isPurchased=False}\n");
}

}  // namespace
}  // namespace game
