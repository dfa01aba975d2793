// The species flags: which species have a bought enclosure, how a purchase
// sets a flag, and how the flags survive leaving the level and restarting.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "engine/serial/RecordCodec.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/park/EnclosureDataManager.h"
#include "game/player/SpeciesGate.h"
#include "tests/game/core/CoreFixture.h"

namespace game {
namespace {

using engine::nrbf::StringMap;
using T = DinosaurType;

// Covers the species flags from the asset's lookup rules to the save file. MakeManager wakes an
// EnclosureDataManager that restores its flags from the save manager's stateFile under this id,
// CheckPurchase sets a flag and writes the array back to that map, and Save puts the map on disk.
// So the save manager has to exist and hold its record before MakeManager runs. The asset belongs
// to the fixture, and the managers just point at it.
constexpr const char* kManagerId = "3c9d1f0e-7b2a-4c55-9e61-0a8b7c6d5e4f";

EnclosurePurchaseData Entry(DinosaurType type, bool bought = false) {
    EnclosurePurchaseData d;
    d.type = type;
    if (bought) d.MakePurchased();
    return d;
}

TEST(EnclosurePurchaseDataSOTest, TheFirstEntryOfASpeciesDecides) {
    EnclosurePurchaseDataSO data;
    data.enclosurePurchaseDatas = {Entry(T::TRex), Entry(T::Stegosaurus), Entry(T::TRex, true)};
    EXPECT_FALSE(data.IsPurchased(T::TRex)) << "a later bought entry of the same species does not count";
    EXPECT_FALSE(data.IsPurchased(T::Kentrosaurus)) << "a species without an entry is not bought";

    // OnPurchase returns true when it flips a flag: here the first TRex entry goes from false to
    // true, a repeat finds it already set, and a species without an entry is refused.
    EXPECT_TRUE(data.OnPurchase(T::TRex));
    EXPECT_TRUE(data.IsPurchased(T::TRex));
    EXPECT_FALSE(data.OnPurchase(T::TRex)) << "the second enclosure of a species changes nothing";
    EXPECT_FALSE(data.OnPurchase(T::Kentrosaurus));
    EXPECT_FALSE(data.IsPurchased(T::Kentrosaurus));
    EXPECT_FALSE(data.IsPurchased(T::Stegosaurus));
}

class EnclosureDataManagerTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        fixture::CoreTest::SetUp();
        asset = std::make_unique<EnclosurePurchaseDataSO>();
        asset->enclosurePurchaseDatas = {Entry(T::Stegosaurus), Entry(T::TRex)};
    }
    void TearDown() override {
        // The base tears down first because a manager still alive at this point holds a raw
        // pointer to the asset, which has to outlast it.
        fixture::CoreTest::TearDown();
        asset.reset();
    }
    SavingLoadingManager* MakeSaves() { return engine::GameObject::Create("Saves")->AddComponent<SavingLoadingManager>(); }
    // A level's manager, built the way a level copy builds it: fields first, then awake.
    EnclosureDataManager* MakeManager() {
        auto* object = engine::GameObject::Create("EnclosureData");
        // Adding components to an active object would wake them before the id and the asset are
        // set, and the restore needs both.
        object->SetActive(false);
        object->AddComponent<SaveableEntity>()->_id.Value = kManagerId;
        auto* manager = object->AddComponent<EnclosureDataManager>();
        manager->purchaseData = asset.get();
        object->SetActive(true);
        return manager;
    }
    // Leaves the level: the copy is destroyed at the end of the frame.
    void DestroyLevel(EnclosureDataManager* manager) {
        world->Destroy(&manager->gameObject());
        Step();
    }
    std::vector<EnclosurePurchaseData> Stored(const StringMap& save) {
        // The save is nested: the entity id leads to a map keyed by component name, whose value is
        // the flag array.
        return engine::nrbf::FromArray<EnclosurePurchaseData>(StringMap::FromValue(save.At(kManagerId)).At("EnclosureDataManager"));
    }

    std::unique_ptr<EnclosurePurchaseDataSO> asset;
};

TEST_F(EnclosureDataManagerTest, ABuyOpensItsSpeciesForTheKeeper) {
    MakeSaves();
    auto* manager = MakeManager();
    EXPECT_EQ(EnclosureDataManager::Instance(), manager);
    EXPECT_FALSE(SpeciesGate::IsPurchased(T::TRex));
    manager->CheckPurchase(T::TRex);
    EXPECT_TRUE(manager->IsPurchased(T::TRex));
    EXPECT_TRUE(SpeciesGate::IsPurchased(T::TRex));
    EXPECT_FALSE(SpeciesGate::IsPurchased(T::Stegosaurus));

    DestroyLevel(manager);
    EXPECT_EQ(EnclosureDataManager::Instance(), nullptr);
    EXPECT_FALSE(SpeciesGate::IsPurchased(T::TRex)) << "no level, no bought species";
}

TEST_F(EnclosureDataManagerTest, FlagsComeBackAfterLeavingTheLevelWithoutAFullSave) {
    auto* saves = MakeSaves();
    auto* manager = MakeManager();
    manager->CheckPurchase(T::TRex);
    // No Save has run, so the record can only come from CheckPurchase itself.
    ASSERT_TRUE(saves->stateFile.Find(kManagerId)) << "the change is captured into the memory map at once";
    DestroyLevel(manager);

    // The asset is reloaded as authored (a fresh content load) and the level entered again.
    asset->enclosurePurchaseDatas = {Entry(T::Stegosaurus), Entry(T::TRex)};
    // The asset's flags are all false again, so a true TRex flag after this wake comes from the
    // memory map.
    manager = MakeManager();
    EXPECT_TRUE(manager->IsPurchased(T::TRex));
    EXPECT_FALSE(manager->IsPurchased(T::Stegosaurus));
}

TEST_F(EnclosureDataManagerTest, AFullSaveWritesTheArrayAndARestartReadsIt) {
    auto* saves = MakeSaves();
    auto* manager = MakeManager();
    manager->CheckPurchase(T::Stegosaurus);
    saves->Save();

    // The old world goes before the new one is built, so the two never coexist, and before the
    // asset is replaced, which its manager still points at.
    world.reset();  // a restart
    world = std::make_unique<engine::World>();
    asset = std::make_unique<EnclosurePurchaseDataSO>();
    asset->enclosurePurchaseDatas = {Entry(T::Stegosaurus), Entry(T::TRex)};
    saves = MakeSaves();
    // Nothing has been saved in the new world yet, so stateFile holds what the save manager read
    // from disk when it was created.
    auto file = Stored(saves->stateFile);
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].type, T::Stegosaurus);
    EXPECT_TRUE(file[0].IsPurchased());
    EXPECT_EQ(file[1].type, T::TRex);
    EXPECT_FALSE(file[1].IsPurchased());

    manager = MakeManager();
    EXPECT_TRUE(manager->IsPurchased(T::Stegosaurus));
    EXPECT_FALSE(manager->IsPurchased(T::TRex));
}

TEST_F(EnclosureDataManagerTest, ASpeciesAuthoredAfterTheSaveStaysBuyable) {
    auto* saves = MakeSaves();
    // A save that knows one species while the asset lists two. It must be set before the manager
    // wakes and restores.
    saves->stateFile.Set(kManagerId, [] {
        StringMap entity;
        entity.Set("EnclosureDataManager", engine::nrbf::ToArray(std::vector{Entry(T::Stegosaurus, true)}));
        return entity.ToValue();
    }());
    auto* manager = MakeManager();
    EXPECT_TRUE(manager->IsPurchased(T::Stegosaurus));
    EXPECT_FALSE(manager->IsPurchased(T::TRex)) << "missing from the stored array: not bought";
    manager->CheckPurchase(T::TRex);
    EXPECT_TRUE(manager->IsPurchased(T::TRex)) << "but its enclosure still opens it";
    // The purchase captured the array again, now with two entries: the restored Stegosaurus first,
    // then TRex, which the saved array lacked.
    auto stored = Stored(saves->stateFile);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].type, T::TRex);
    EXPECT_TRUE(stored[1].IsPurchased());
}

TEST_F(EnclosureDataManagerTest, AStoredRecordOfAnotherShapeIsAnErrorAndChangesNothing) {
    auto* saves = MakeSaves();
    StringMap entity;
    entity.Set("EnclosureDataManager", engine::nrbf::Value(int32_t{7}));
    saves->stateFile.Set(kManagerId, entity.ToValue());
    // Capturing starts before MakeManager because the restore, and with it the error, happens
    // while the manager wakes.
    engine::LogCapture log;
    auto* manager = MakeManager();
    ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Texts(engine::LogLevel::Error)[0].find("Restoring the enclosure data failed"), std::string::npos);
    EXPECT_FALSE(manager->IsPurchased(T::Stegosaurus));
    EXPECT_EQ(asset->enclosurePurchaseDatas.size(), 2u);
}

TEST_F(EnclosureDataManagerTest, AnEmptyStateKeepsTheAuthoredSpecies) {
    auto* saves = MakeSaves();
    StringMap entity;
    // An empty value counts as no state rather than as a wrong shape: no error is logged and both
    // authored entries remain, so TRex can still be bought.
    entity.Set("EnclosureDataManager", engine::nrbf::Value());
    saves->stateFile.Set(kManagerId, entity.ToValue());
    engine::LogCapture log;
    auto* manager = MakeManager();
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    ASSERT_EQ(asset->enclosurePurchaseDatas.size(), 2u);
    manager->CheckPurchase(T::TRex);
    EXPECT_TRUE(manager->IsPurchased(T::TRex));
}

}  // namespace
}  // namespace game
