// The world map's and the collections' records in a save file the game
// wrote, read back in the reference runtime (Mono's binary serializer): a
// bought level's "WorldLevelBuilding+SaveData" and a level's
// DinosaurCaptureData array.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/collection/CollectionManager.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/park/Enclosure.h"
#include "game/world/WorldLevelBuilding.h"
#include "support/MonoSaveDump.h"
#include "tests/game/core/CoreFixture.h"

namespace game {
namespace {

class WorldInteropTest : public fixture::CoreTest {};

TEST_F(WorldInteropTest, ReferenceRuntimeReadsABoughtLevelAndACollection) {
    if (!testsupport::MonoInstalled()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
    auto* saves = engine::GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
    DinosaurCaptureDataSO asset;
    asset.dinosaurCaptureDatas.resize(3);
    asset.dinosaurCaptureDatas[0].type = DinosaurType::Stegosaurus;
    asset.dinosaurCaptureDatas[1].type = DinosaurType::Triceratops;
    asset.dinosaurCaptureDatas[2].type = DinosaurType::Kentrosaurus;
    auto* collection = engine::GameObject::Create("Collection");
    collection->SetActive(false);
    collection->AddComponent<SaveableEntity>()->_id.Value = "6a0c2f7e-1d3b-4e59-8a71-c4d2b0e9f318";
    collection->AddComponent<CollectionManager>()->dinosaurCaptureDataSO = &asset;
    collection->SetActive(true);
    auto* dino = engine::GameObject::Create("Trike")->AddComponent<Dinosaur>();
    dino->type = DinosaurType::Triceratops;
    Enclosure::OnCatch().Invoke(dino);

    auto* buildingObject = engine::GameObject::Create("Level1Building");
    buildingObject->SetActive(false);
    buildingObject->AddComponent<SaveableEntity>()->_id.Value = "9e51b7d3-0c4a-4f26-b8e1-7a3d5c2f9064";
    auto* building = buildingObject->AddComponent<WorldLevelBuilding>();
    building->requirementToCatch = 2;
    buildingObject->SetActive(true);
    building->Purchase();
    saves->Save();
    saves->Save();  // read back and merged

    auto [code, out] = testsupport::DumpSaveWithMono(dir, dir / "save.txt");
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("6a0c2f7e-1d3b-4e59-8a71-c4d2b0e9f318 CollectionManager DinosaurCaptureData[] "
                       "{type=4,isCatched=False},{type=6,isCatched=True},{type=16,isCatched=False}\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("9e51b7d3-0c4a-4f26-b8e1-7a3d5c2f9064 WorldLevelBuilding WorldLevelBuilding+SaveData isPurchased=True\n"),
              std::string::npos)
        << out;
}

}  // namespace
}  // namespace game
