// The game's own content: the loading scene brings in the game scene, which
// starts the first park level.
#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/anim/AnimContent.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContent.h"
#include "game/player/PlayerContent.h"
#include "game/ui/UiContent.h"
#include "game/core/BusSystem.h"
#include "game/core/CoreContent.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerData.h"
#include "game/core/SavingLoadingManager.h"
#include "game/core/SoundLibrary.h"
#include "game/core/SoundManager.h"
#include "tests/game/core/CoreFixture.h"

using namespace game;

namespace {

class CoreContentTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::ContentLoader::RegisterEngineMethods();
        engine::RegisterPhysicsContent(registry);
        engine::RegisterRenderContent(registry);
        engine::RegisterAnimContent(registry);
        engine::RegisterUiContent(registry);
        RegisterCoreContent(registry);
        RegisterPlayerContent(registry);
        game::RegisterUiContent(registry);
        content = std::make_unique<engine::ContentLoader>(std::filesystem::path(SAURPARK_SOURCE_DIR) / "content", registry);
        SoundLibrary::SetFolder(content->root() / "sounds");
        content->InstallSceneLoader(*world);
    }
    void TearDown() override {
        world.reset();
        content.reset();
        CoreTest::TearDown();
    }
    engine::ComponentRegistry registry;
    std::unique_ptr<engine::ContentLoader> content;
};

TEST_F(CoreContentTest, LoadingSceneStartsTheGameOnLevelZero) {
    world->LoadSceneAsync("Loading", engine::LoadSceneMode::Single);
    world->Run(6.0, 0.05f);
    EXPECT_EQ(world->FindScene("Loading"), nullptr);
    ASSERT_NE(GameManager::Instance(), nullptr);
    ASSERT_NE(SavingLoadingManager::Instance(), nullptr);
    ASSERT_NE(SoundManager::Instance(), nullptr);
    EXPECT_EQ(SoundManager::Instance()->soundsDictionary.Size(), 15u);
    auto* levels = GameManager::Instance()->levelMan.Get();
    ASSERT_NE(levels, nullptr);
    EXPECT_GE(levels->GetLevelLength(), 2);
    ASSERT_NE(levels->CurrentLevel(), nullptr);
    EXPECT_EQ(levels->CurrentLevel()->name(), "Level0(Clone)");
    EXPECT_EQ(PlayerData::CurrentLevel(), 0);
    EXPECT_EQ(levels->playzone->childCount(), 1u);

    BusSystem::Bus()->CallNewLevelLoad(1, true);
    world->Step(0.05f);
    EXPECT_EQ(levels->CurrentLevel()->name(), "Level1(Clone)");
    EXPECT_EQ(levels->playzone->childCount(), 1u);
    GameManager::Instance()->WorldMapButton();
    world->Step(0.05f);
    EXPECT_EQ(levels->playzone->childCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir / "save.txt"));
}

TEST_F(CoreContentTest, EveryContentFileOfTheFrameLoads) {
    for (const char* file : {"levels/Level0.json", "levels/Level1.json"}) EXPECT_TRUE(content->LoadTemplate(file)) << file;
}

}  // namespace
