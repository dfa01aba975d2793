// A save file written by the game reads back in the reference runtime (Mono's
// binary serializer), record for record.
#include <gtest/gtest.h>

#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "support/MonoSaveDump.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;

namespace {

class GameSaveInteropTest : public fixture::CoreTest {};

// Compares the complete text of the dump, so a missing, extra or reordered record fails as surely
// as a wrong value. Each line holds the entity's identifier, the component's name, the type name
// of its record and the fields with their values.
TEST_F(GameSaveInteropTest, ReferenceRuntimeReadsTheGamesSaveFile) {
    if (!testsupport::MonoInstalled()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
    auto* spot = engine::GameObject::Create("Spot");
    spot->AddComponent<SaveableEntity>()->_id.Value = "0f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0";
    // The braces fill isPurchased and currentCost in that order, which the dump shows as
    // "isPurchased=True,currentCost=150".
    spot->AddComponent<fixture::TilePurchase>()->data = {true, 150};
    auto* pen = engine::GameObject::Create("Pen");
    pen->AddComponent<SaveableEntity>()->_id.Value = "a1b2c3d4-e5f6-4789-9abc-def012345678";
    pen->AddComponent<fixture::TilePurchase>()->data = {false, 2500};
    pen->AddComponent<fixture::Enclosure>()->data = {35, 4, 2};
    auto* empty = engine::GameObject::Create("Empty");
    // This entity has no component with a record, so it adds no line to the expected dump.
    empty->AddComponent<SaveableEntity>()->_id.Value = "5e4d3c2b-1a09-4876-b543-210fedcba987";
    auto* saves = engine::GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
    saves->Save();
    saves->Save();  // the second full save reads the first back and merges into it

    auto [code, out] = testsupport::DumpSaveWithMono(dir, dir / "save.txt");
    ASSERT_EQ(code, 0) << out;
    // The pen's tile line comes before its enclosure line because the components were added in
    // that order.
    EXPECT_EQ(out,
              "0f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0 TilePurchase TilePurchase+SaveData isPurchased=True,currentCost=150\n"
              "a1b2c3d4-e5f6-4789-9abc-def012345678 TilePurchase TilePurchase+SaveData isPurchased=False,currentCost=2500\n"
              "a1b2c3d4-e5f6-4789-9abc-def012345678 Enclosure Enclosure+SaveData coinAmount=35,catchedDinosaurCount=4,level=2\n");
}

}  // namespace
