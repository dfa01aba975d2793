// Every park of the level list keeps its saved state apart from the others':
// the save file holds one record per identifier and the preferences one flag
// per walkway key, for all levels at once, so an identifier or a key copied
// from another park would hand one park's purchases to the other.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/core/SaveableEntity.h"
#include "game/core/UniqueID.h"
#include "game/park/EnclosurePurchase.h"
#include "game/park/PathManager.h"
#include "game/park/TilePurchase.h"
#include "support/AllContent.h"
#include "support/SceneGlobals.h"

namespace game {
namespace {

using namespace engine;

class LevelKeysContentTest : public ::testing::Test {
protected:
    LevelKeysContentTest() { content = testsupport::LoadDemoContent(registry); }
    ~LevelKeysContentTest() override { world.reset(); }

    // The level list as the game scene authors it.
    std::vector<std::string> LevelList() const {
        std::ifstream in(content->root() / "scenes/Game.json");
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json scene = nlohmann::json::parse(text.str(), nullptr, true, true);
        for (const auto& object : scene.at("objects"))
            for (const auto& component : object.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "LevelManager") return component.at("levelList").get<std::vector<std::string>>();
        return {};
    }

    // A copy of the level under a holder that stays inactive, so that nothing
    // of it wakes: only its authored values are read.
    GameObject& Copy(const std::string& file) {
        GameObject* holder = GameObject::Create("Holder " + file);
        holder->SetActive(false);
        const TemplateRef level = content->LoadTemplate(file);
        EXPECT_TRUE(level) << file;
        return level ? *world->Instantiate(*level, &holder->transform()) : *holder;
    }

    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<World> world = std::make_unique<World>();
    testsupport::SceneGlobals globals;
};

TEST_F(LevelKeysContentTest, SaveIdentifiersAndWalkwayKeysAreUniqueAcrossEveryLevel) {
    const std::vector<std::string> levels = LevelList();
    ASSERT_GE(levels.size(), 3u) << "the three parks are in the list";
    std::map<std::string, std::string> ids, keys;  // each to the first place that holds it
    for (const std::string& file : levels) {
        SCOPED_TRACE(file);
        GameObject& level = Copy(file);
        int entities = 0;
        for (SaveableEntity* entity : level.GetComponentsInChildren<SaveableEntity>(true)) {
            ++entities;
            const std::string where = file + ": " + entity->gameObject().Path();
            EXPECT_TRUE(UniqueID::IsWellFormed(entity->Id())) << where << " has the identifier \"" << entity->Id() << "\"";
            EXPECT_NE(entity->Id(), "00000000-0000-4000-8000-000000000000") << where << " keeps its template's placeholder";
            auto [at, fresh] = ids.emplace(entity->Id(), where);
            EXPECT_TRUE(fresh) << where << " has the identifier of " << at->second;
        }
        EXPECT_GT(entities, 20) << "spots, pens, coins, chests and stations are saved";
        for (PathManager* paths : level.GetComponentsInChildren<PathManager>(true))
            for (const PathUnlock& unlock : paths->pathUnlocks) {
                auto [at, fresh] = keys.emplace(unlock.Key(), file);
                EXPECT_TRUE(fresh) << file << " opens a walkway under the key \"" << unlock.Key() << "\" of " << at->second;
            }
    }
    EXPECT_GE(keys.size(), 15u) << "five walkway groups a park";
}

}  // namespace
}  // namespace game
