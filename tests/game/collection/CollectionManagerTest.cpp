// The capture collection: which deliveries mark a species, how the records
// reach the save map at once, and how every level's records come back at a
// start, the level loaded or not.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "game/collection/CollectionManager.h"
#include "game/collection/CollectionRecords.h"
#include "game/collection/DinosaurCaptureDataSO.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/park/Enclosure.h"
#include "tests/game/core/CoreFixture.h"

namespace game {
namespace {

using engine::nrbf::StringMap;
using T = DinosaurType;

constexpr const char* kLevel0Id = "6f1c0c4e-2b7d-4a4e-9d55-0e3a1b2c3d40";
constexpr const char* kLevel1Id = "6f1c0c4e-2b7d-4a4e-9d55-0e3a1b2c3d41";

DinosaurCaptureData Record(T type, bool caught = false) {
    DinosaurCaptureData d;
    d.type = type;
    if (caught) d.CheckCatched();
    return d;
}

std::unique_ptr<DinosaurCaptureDataSO> Asset(std::vector<DinosaurCaptureData> records) {
    auto asset = std::make_unique<DinosaurCaptureDataSO>();
    asset->dinosaurCaptureDatas = std::move(records);
    return asset;
}

TEST(DinosaurCaptureDataSOTest, OnlyTheFirstRecordOfAListedSpeciesIsMarkedAndCounted) {
    auto asset = Asset({Record(T::Stegosaurus), Record(T::TRex), Record(T::Stegosaurus)});
    struct Step {
        T caught;
        bool changes;
        int count;
    };
    const Step steps[] = {
        {T::Kentrosaurus, false, 0},  // not listed: nothing
        {T::Stegosaurus, true, 1},
        {T::Stegosaurus, false, 1},  // a second of the same species: nothing
        {T::TRex, true, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(DinosaurTypeName(s.caught));
        EXPECT_EQ(asset->OnCatch(s.caught), s.changes);
        EXPECT_EQ(asset->CatchedDinosaurCount(), s.count);
    }
    EXPECT_TRUE(asset->IsCatched(T::Stegosaurus));
    EXPECT_FALSE(asset->dinosaurCaptureDatas[2].IsCatched()) << "the later record of a species stays as it was";
    EXPECT_FALSE(asset->IsCatched(T::Kentrosaurus));
}

class CollectionManagerTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        fixture::CoreTest::SetUp();
        level0 = Asset({Record(T::Stegosaurus), Record(T::Triceratops), Record(T::TRex)});
        level1 = Asset({Record(T::Velociraptor), Record(T::Brachiosaurus)});
    }
    void TearDown() override {
        fixture::CoreTest::TearDown();
        templates.clear();
        level0.reset();
        level1.reset();
    }
    SavingLoadingManager* MakeSaves() { return engine::GameObject::Create("Saves")->AddComponent<SavingLoadingManager>(); }
    // A level's manager, built the way a level copy builds it: fields first, then awake.
    CollectionManager* MakeManager(DinosaurCaptureDataSO* asset, const char* id) {
        auto* object = engine::GameObject::Create("Collection");
        object->SetActive(false);
        object->AddComponent<SaveableEntity>()->_id.Value = id;
        auto* manager = object->AddComponent<CollectionManager>();
        manager->dinosaurCaptureDataSO = asset;
        object->SetActive(true);
        return manager;
    }
    // A level template holding its collection under a child, as a park does.
    engine::TemplateRef LevelTemplate(DinosaurCaptureDataSO* asset, const char* id) {
        auto root = engine::GameObject::CreateTemplate("Level");
        auto* child = engine::GameObject::Create("Collection", root.get());
        child->AddComponent<SaveableEntity>()->_id.Value = id;
        child->AddComponent<CollectionManager>()->dinosaurCaptureDataSO = asset;
        templates.push_back(std::move(root));
        return engine::TemplateRef(templates.back().get(), "level");
    }
    Dinosaur* MakeDino(T type) {
        auto* d = engine::GameObject::Create("Dino")->AddComponent<Dinosaur>();
        d->type = type;
        return d;
    }
    // A delivery into a pen, as the pen announces it.
    void Deliver(Dinosaur* dino) { Enclosure::OnCatch().Invoke(dino); }
    std::vector<DinosaurCaptureData> Stored(const StringMap& save, const char* id) {
        return engine::nrbf::FromArray<DinosaurCaptureData>(StringMap::FromValue(save.At(id)).At("CollectionManager"));
    }
    void SaveRecords(StringMap& save, const char* id, std::vector<DinosaurCaptureData> records) {
        StringMap entity;
        entity.Set("CollectionManager", engine::nrbf::ToArray(records));
        save.Set(id, entity.ToValue());
    }

    std::unique_ptr<DinosaurCaptureDataSO> level0, level1;
    std::vector<std::unique_ptr<engine::GameObject>> templates;
};

TEST_F(CollectionManagerTest, ADeliveredSpeciesIsCaughtAndInTheSaveMapAtOnce) {
    auto* saves = MakeSaves();
    auto* manager = MakeManager(level0.get(), kLevel0Id);
    EXPECT_EQ(CollectionManager::Instance(), manager);
    Deliver(MakeDino(T::Kentrosaurus));
    EXPECT_EQ(saves->stateFile.Find(kLevel0Id), nullptr) << "a species the level does not list changes nothing";

    Deliver(MakeDino(T::Triceratops));
    EXPECT_TRUE(level0->IsCatched(T::Triceratops));
    auto stored = Stored(saves->stateFile, kLevel0Id);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1].type, T::Triceratops);
    EXPECT_TRUE(stored[1].IsCatched());
    EXPECT_FALSE(stored[0].IsCatched());

    // Leaving the level: the manager stops listening with its copy.
    world->Destroy(&manager->gameObject());
    Step();
    EXPECT_EQ(CollectionManager::Instance(), nullptr);
    Deliver(MakeDino(T::TRex));
    EXPECT_FALSE(level0->IsCatched(T::TRex));
}

TEST_F(CollectionManagerTest, AFullSaveWritesTheRecordsAndARestartReadsThem) {
    auto* saves = MakeSaves();
    MakeManager(level0.get(), kLevel0Id);
    Deliver(MakeDino(T::TRex));
    saves->Save();

    world.reset();  // a restart, the asset as authored again
    world = std::make_unique<engine::World>();
    level0 = Asset({Record(T::Stegosaurus), Record(T::Triceratops), Record(T::TRex)});
    MakeSaves();
    MakeManager(level0.get(), kLevel0Id);
    EXPECT_TRUE(level0->IsCatched(T::TRex));
    EXPECT_EQ(level0->CatchedDinosaurCount(), 1);
}

TEST_F(CollectionManagerTest, ASpeciesAuthoredAfterTheSaveCanStillBeCaught) {
    auto* saves = MakeSaves();
    SaveRecords(saves->stateFile, kLevel0Id, {Record(T::Stegosaurus, true)});
    MakeManager(level0.get(), kLevel0Id);
    ASSERT_EQ(level0->Count(), 3);
    EXPECT_TRUE(level0->IsCatched(T::Stegosaurus));
    Deliver(MakeDino(T::TRex));
    EXPECT_TRUE(level0->IsCatched(T::TRex));
}

// The world map counts every level's caught species: a start (here straight
// onto the world map, no level loaded) must find them all, not only those of
// a level that happens to be loaded.
TEST_F(CollectionManagerTest, EveryLevelsRecordsAreRestoredAtStartWithoutLoadingIt) {
    auto* saves = MakeSaves();
    SaveRecords(saves->stateFile, kLevel0Id, {Record(T::Stegosaurus, true), Record(T::Triceratops, true), Record(T::TRex)});
    SaveRecords(saves->stateFile, kLevel1Id, {Record(T::Velociraptor, true), Record(T::Brachiosaurus)});
    auto* levels = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levels->levelList = {LevelTemplate(level0.get(), kLevel0Id), LevelTemplate(level1.get(), kLevel1Id)};
    auto* recordsObject = engine::GameObject::Create("Collections");
    recordsObject->SetActive(false);
    auto* records = recordsObject->AddComponent<CollectionRecords>();
    records->levelManager = levels;
    recordsObject->SetActive(true);

    EXPECT_EQ(level0->CatchedDinosaurCount(), 2);
    EXPECT_EQ(level1->CatchedDinosaurCount(), 1);
    EXPECT_EQ(records->LevelCollection(1), level1.get());
    const nlohmann::json report = records->Report().at("levels");
    ASSERT_EQ(report.size(), 2u);
    EXPECT_EQ(report.at(0).at("caught"), 2);
    EXPECT_EQ(report.at(0).at("count"), 3);
    EXPECT_EQ(report.at(1).at("species").at(0), (nlohmann::json{{"type", "Velociraptor"}, {"caught", true}}));
}

// A record that does not fit leaves the asset as authored at start; the
// level's own manager logs and keeps it when the level loads.
TEST_F(CollectionManagerTest, AnUnusableRecordLeavesTheOtherLevelsRestored) {
    auto* saves = MakeSaves();
    StringMap broken;
    broken.Set("CollectionManager", engine::nrbf::Value(int32_t{7}));
    saves->stateFile.Set(kLevel0Id, broken.ToValue());
    SaveRecords(saves->stateFile, kLevel1Id, {Record(T::Brachiosaurus, true)});
    auto* levels = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levels->levelList = {LevelTemplate(level0.get(), kLevel0Id), LevelTemplate(level1.get(), kLevel1Id)};
    auto* records = engine::GameObject::Create("Collections")->AddComponent<CollectionRecords>();
    records->levelManager = levels;
    records->RestoreAll();
    EXPECT_EQ(level0->CatchedDinosaurCount(), 0);
    EXPECT_EQ(level0->Count(), 3);
    EXPECT_TRUE(level1->IsCatched(T::Brachiosaurus));
}

}  // namespace
}  // namespace game
