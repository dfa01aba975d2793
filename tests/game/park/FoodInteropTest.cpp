// The feeder's and the feeder upgrade station's records in a save file the
// game wrote, read back in the reference runtime (Mono's binary serializer).
#include <gtest/gtest.h>

#include "game/park/EnclosureFeed.h"
#include "game/park/FeederBuildingUpgrades.h"
#include "support/MonoSaveDump.h"
#include "tests/game/park/EnclosureScene.h"

namespace game::test {
namespace {

// Saves a scene with one feeder pen and one upgrade station, then has Mono read the save file and
// print its records as text. The test looks for one full line per object, so type names, field
// names, field order and values must all match. It is skipped where Mono is not installed.
class FoodInteropTest : public EnclosureScene {};

TEST_F(FoodInteropTest, ReferenceRuntimeReadsTheFeederAndUpgradeRecords) {
    if (!testsupport::MonoInstalled()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
    Pen pen = MakePen("Pen", {0, 0, 10});
    // Both objects get fixed ids, because each expected line begins with the id of its object.
    pen.object->GetComponent<SaveableEntity>()->_id.Value = "5b1c2d3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e";
    auto* feed = pen.object->AddComponent<EnclosureFeed>();
    feed->maxFood = 12;
    Wake(pen);
    for (int i = 0; i < 4; ++i) feed->SetMeatAfterTake(GameObject::Create("Meat"));

    GameObject* s = GameObject::Create("Station");
    s->SetActive(false);
    s->AddComponent<SaveableEntity>()->_id.Value = "6c2d3e4f-5a6b-4c7d-9e8f-0a1b2c3d4e5f";
    auto* station = s->AddComponent<FeederBuildingUpgrades>();
    s->SetActive(true);
    Step();
    // Set after the station has started: this one is given no tracks, and levels present at the
    // start are clamped to their track. Worker capacity stays at 0 to show that a zero is written
    // out too.
    station->hireWorkerLevel = 2;
    station->workerSpeedLevel = 1;
    station->foodProductionLevel = 3;
    station->foodCapacityLevel = 1;
    saves->Save();
    saves->Save();  // read back and merged

    auto [code, out] = testsupport::DumpSaveWithMono(folder.Path(), folder.Path() / "save.txt");
    // Stops here if the reader failed, with its output as the message, since the searches below
    // would then tell nothing.
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("5b1c2d3e-4f5a-4b6c-8d7e-9f0a1b2c3d4e EnclosureFeed EnclosureFeed+SaveData savedFoodCount=4\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("6c2d3e4f-5a6b-4c7d-9e8f-0a1b2c3d4e5f FeederBuildingUpgrades FeederBuildingUpgrades+SaveData "
                       "hireWorkerLevel=2,workerSpeedLevel=1,workerCapacityLevel=0,foodProductionLevel=3,"
                       "foodCapacityLevel=1\n"),
              std::string::npos)
        << out;
}

}  // namespace
}  // namespace game::test
