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
#include "game/park/EnclosurePurchase.h"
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

// A record the manager cannot use (null, another shape) is logged and kept;
// the species of every bought pen can be charmed again at once, and that is
// what the next save holds.
TEST_F(EnclosureDataManagerTest, AnUnusableRecordIsLoggedAndTheBoughtPensSpeciesAreSetAgain) {
    struct Case {
        const char* name;
        engine::nrbf::Value record;
    };
    std::vector<engine::nrbf::Value> ints = {engine::nrbf::Value(int32_t{1})};
    const Case cases[] = {
        {"null", engine::nrbf::Value()},
        {"a number", engine::nrbf::Value(int32_t{7})},
        {"an array of numbers",
         engine::nrbf::Value(engine::nrbf::ArrayObject::Single(
             engine::nrbf::MemberType::Primitive(engine::nrbf::PrimitiveType::Int32), ints))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.reset();
        world = std::make_unique<engine::World>();
        asset = std::make_unique<EnclosurePurchaseDataSO>();
        asset->enclosurePurchaseDatas = {Entry(T::Stegosaurus), Entry(T::TRex)};
        auto* saves = MakeSaves();
        StringMap entity;
        entity.Set("EnclosureDataManager", c.record);
        saves->stateFile.Set(kManagerId, entity.ToValue());
        // The Stegosaurus pen is bought (its spot restored itself and is hidden).
        auto* penObject = engine::GameObject::Create("StegosaurusPen");
        penObject->SetActive(false);
        auto* pen = penObject->AddComponent<Enclosure>();
        pen->dinosaurType = T::Stegosaurus;
        auto* spotObject = engine::GameObject::Create("StegosaurusPenSpot");
        spotObject->SetActive(false);
        auto* spot = spotObject->AddComponent<EnclosurePurchase>();
        spot->enclosureToUnlock = pen;
        spot->SetIsPurchased(true);

        engine::LogCapture log;
        auto* manager = MakeManager();
        Step();
        EXPECT_TRUE(manager->IsPurchased(T::Stegosaurus)) << "its pen is bought";
        EXPECT_FALSE(manager->IsPurchased(T::TRex));
        EXPECT_EQ(asset->enclosurePurchaseDatas.size(), 2u);
        auto errors = log.Texts(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("\"EnclosureDataManager\" record cannot be used"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("do not have Stegosaurus though StegosaurusPen is bought"), std::string::npos)
            << errors[1];
        auto stored = Stored(saves->stateFile);
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_TRUE(stored[0].IsPurchased());
    }
}

// A record without the flag of a bought pen (the flag was never written, or
// lost) gets it back; one that agrees with the pens says nothing.
TEST_F(EnclosureDataManagerTest, AValidRecordMissingABoughtPensFlagGetsItBack) {
    for (bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        world.reset();
        world = std::make_unique<engine::World>();
        asset = std::make_unique<EnclosurePurchaseDataSO>();
        asset->enclosurePurchaseDatas = {Entry(T::Stegosaurus), Entry(T::TRex)};
        auto* saves = MakeSaves();
        StringMap entity;
        entity.Set("EnclosureDataManager",
                   engine::nrbf::ToArray(std::vector<EnclosurePurchaseData>{Entry(T::Stegosaurus), Entry(T::TRex, flagged)}));
        saves->stateFile.Set(kManagerId, entity.ToValue());
        auto* penObject = engine::GameObject::Create("TRexPen");
        penObject->SetActive(false);
        auto* pen = penObject->AddComponent<Enclosure>();
        pen->dinosaurType = T::TRex;
        auto* spotObject = engine::GameObject::Create("TRexPenSpot");
        spotObject->SetActive(false);
        auto* spot = spotObject->AddComponent<EnclosurePurchase>();
        spot->enclosureToUnlock = pen;
        spot->SetIsPurchased(true);
        engine::LogCapture log;
        auto* manager = MakeManager();
        Step();
        EXPECT_TRUE(manager->IsPurchased(T::TRex));
        EXPECT_FALSE(manager->IsPurchased(T::Stegosaurus));
        EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), flagged ? 0u : 1u);
    }
}

}  // namespace
}  // namespace game
