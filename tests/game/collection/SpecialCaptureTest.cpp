// The special capture manager keeps the caught alpha kinds across restarts,
// records a catch in the save's memory at once, and reads back saves that
// lack kinds added since; the reference runtime reads its records and the
// lair's.
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "game/collection/SpecialDinosaurCaptureManager.h"
#include "game/core/SaveableEntity.h"
#include "game/core/SavingLoadingManager.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/world/SpecialDinoLair.h"
#include "support/MonoSaveDump.h"
#include "tests/game/core/CoreFixture.h"

namespace game {
namespace {

using K = SpecialDinosaurType;

class SpecialCaptureTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Reset();
        Boot();
    }
    void Reset() {
        asset.specialDinosaurDatas.clear();
        for (K k : {K::Velociraptor, K::Trex, K::Triceratops}) asset.specialDinosaurDatas.emplace_back().type = k;
    }
    void Boot() {
        saves = engine::GameObject::Create("Saves")->AddComponent<SavingLoadingManager>();
        auto* object = engine::GameObject::Create("SpecialCapture");
        object->SetActive(false);
        object->AddComponent<SaveableEntity>()->_id.Value = "7d3e5a10-2b4c-4f6e-9a81-c0d2e4f6a8b1";
        manager = object->AddComponent<SpecialDinosaurCaptureManager>();
        manager->captureData = &asset;
        object->SetActive(true);
    }
    // Quit, then a fresh run on the same data folder with the authored asset.
    void Restart() {
        saves->Save();
        world = std::make_unique<engine::World>();
        Reset();
        Boot();
    }
    Dinosaur* Tame(K kind, bool special = true) {
        auto* o = engine::GameObject::Create("Dino");
        o->SetActive(false);
        Dinosaur* d = o->AddComponent<Dinosaur>();
        d->isSpecialDino = special;
        d->specialDinoType = kind;
        Dinosaur::OnDinosaurCatch().Invoke(*d);
        return d;
    }
    SpecialDinosaurCaptureDataSO asset;
    SavingLoadingManager* saves = nullptr;
    SpecialDinosaurCaptureManager* manager = nullptr;
};

TEST_F(SpecialCaptureTest, ATamedAlphasKindIsKeptAcrossARestart) {
    Tame(K::Trex);
    Tame(K::Triceratops, false);  // an ordinary dinosaur numbered like an alpha
    EXPECT_EQ(asset.Caught(), std::vector<K>{K::Trex});
    Restart();
    EXPECT_EQ(asset.Caught(), std::vector<K>{K::Trex});
}

TEST_F(SpecialCaptureTest, ACatchReachesTheSavesMemoryAtOnce) {
    Tame(K::Trex);
    // The memory map, not the live asset: a new manager restoring from it.
    Reset();
    ASSERT_TRUE(manager->saveableEntity);
    saves->RestoreStateObject(*manager->saveableEntity, *manager);
    EXPECT_EQ(asset.Caught(), std::vector<K>{K::Trex});
}

TEST_F(SpecialCaptureTest, ASaveWithoutAKindAddedSinceKeepsThatKindCatchable) {
    std::vector<SpecialDinosaurCaptureData> old(1);
    old[0].type = K::Trex;
    old[0].CheckCatched();
    manager->RestoreState(engine::nrbf::ToArray(old));
    ASSERT_EQ(asset.specialDinosaurDatas.size(), 3u);
    EXPECT_EQ(asset.Caught(), std::vector<K>{K::Trex});
    EXPECT_TRUE(asset.OnCatch(K::Triceratops)) << "a kind the save did not know can still be caught";
}

TEST_F(SpecialCaptureTest, ARecordThatIsNoArrayIsRefused) {
    EXPECT_THROW(manager->RestoreState(engine::nrbf::Value()), engine::nrbf::NrbfError);
}

TEST_F(SpecialCaptureTest, ReferenceRuntimeReadsTheCaughtKindsAndTheLairsRecord) {
    if (!testsupport::MonoInstalled()) GTEST_SKIP() << "mcs and mono are not installed (scripts/setup installs them)";
    Tame(K::Triceratops);
    auto* lairObject = engine::GameObject::Create("Lair");
    lairObject->SetActive(false);
    lairObject->AddComponent<SaveableEntity>()->_id.Value = "5f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e";
    auto* lair = lairObject->AddComponent<SpecialDinoLair>();
    lairObject->SetActive(true);
    lair->openingTime = "-8584000000000000000";
    lair->startTimer = true;
    lair->isCatched = true;
    saves->CaptureStateObject(*lairObject->GetComponent<SaveableEntity>());
    saves->Save();
    saves->Save();  // read back and merged

    auto [code, out] = testsupport::DumpSaveWithMono(dir, dir / "save.txt");
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("5f1c2d3e-4a5b-4c6d-8e7f-901a2b3c4d5e SpecialDinoLair SpecialDinoLair+SaveData "
                       "openingTime=-8584000000000000000,isCatched=True,isDiscovered=False,startTimer=True\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("7d3e5a10-2b4c-4f6e-9a81-c0d2e4f6a8b1 SpecialDinosaurCaptureManager SpecialDinosaurCaptureData[] "
                       "{type=3,isCatched=False},{type=1,isCatched=False},{type=2,isCatched=True}"),
              std::string::npos)
        << out;
}

}  // namespace
}  // namespace game
