// The start of play: touches on the start area start a loaded level once (one
// level start on the bus, one progression start in analytics), and the next
// level load lets the next touch start again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/StateReport.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/core/BusSystem.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerData.h"
#include "game/player/OnDragButton.h"
#include "game/ui/UIManager.h"
#include "tests/game/core/CoreFixture.h"
#include "support/JsonRead.h"

namespace game::test {
namespace {

using testsupport::At;

using engine::GameObject;

class LevelStartTest : public fixture::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            auto level = GameObject::CreateTemplate("Level" + std::to_string(i));
            level->AddComponent<Level>()->levelStartPos = level->CreateChild("Start");
            templates.push_back(std::move(level));
        }
        GameObject::Create("GameManager")->AddComponent<GameManager>();
        auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        levels->playzone = GameObject::Create("Playzone");
        for (auto& t : templates) levels->levelList.emplace_back(t.get(), "levels/Level.json");
        GameManager::Instance()->levelMan = levels;

        GameObject* canvas = GameObject::Create("Canvas");
        ui = canvas->AddComponent<UIManager>();
        menu = GameObject::Create("MainMenu", canvas);
        ui->mainMenuPanel = menu;
        ui->coinsText = GameObject::Create("Cash", canvas)->AddComponent<engine::Text>();
        startArea = GameObject::Create("StartPress", canvas)->AddComponent<OnDragButton>();
        PlayerData::SetCash(75);
        Step();  // the game manager's first frame loads level 0
        token = BusSystem::Bus()->OnNewLevelStart.Add([this] { ++levelStarts; });
    }
    void TearDown() override {
        if (auto* bus = BusSystem::Bus()) bus->OnNewLevelStart.Remove(token);
        world.reset();  // before the templates its levels were copied from
        templates.clear();
        CoreTest::TearDown();
    }
    void Touch() {
        engine::PointerEventData press;
        startArea->OnPointerDown(press);
        Step();
    }
    // The progression starts analytics received, by progression text.
    std::vector<std::string> ProgressionStarts() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->Events())
            if (e.kind == engine::AnalyticsEvent::Kind::Progression && e.status == engine::ProgressionStatus::Start)
                out.push_back(e.progression);
        return out;
    }

    std::vector<std::unique_ptr<GameObject>> templates;
    UIManager* ui = nullptr;
    GameObject* menu = nullptr;
    OnDragButton* startArea = nullptr;
    engine::EventToken token = 0;
    int levelStarts = 0;
};

TEST_F(LevelStartTest, TouchesStartALoadedLevelOnceAndTheNextLoadStartsAgain) {
    Touch();
    EXPECT_FALSE(menu->activeSelf()) << "the first touch hides the main menu";
    EXPECT_EQ(ui->coinsText->text, "75");
    Touch();
    EXPECT_EQ(levelStarts, 1);
    EXPECT_EQ(ProgressionStarts(), std::vector<std::string>{"0"}) << "two touches, one start of level 0";

    BusSystem::Bus()->CallNewLevelLoad(1, true);
    Step();
    Touch();
    Touch();
    EXPECT_EQ(levelStarts, 2);
    EXPECT_EQ(ProgressionStarts(), (std::vector<std::string>{"0", "1"}));

    // Back through the world map into level 0: started once more.
    BusSystem::Bus()->CallWorldMapOpen();
    Step();
    BusSystem::Bus()->CallNewLevelLoad(0, true);
    Step();
    Touch();
    Touch();
    EXPECT_EQ(levelStarts, 3);
    EXPECT_EQ(ProgressionStarts(), (std::vector<std::string>{"0", "1", "0"}));
}

// The "ui" dump follows the interface itself: the menu is listed while it
// shows, and the cash text is what the counter says, not the stored cash.
TEST_F(LevelStartTest, TheUiDumpListsTheOpenPanelsAndTheTextsShown) {
    auto ui_ = [] { return At(engine::StateReport::Collect(), "ui"); };
    EXPECT_EQ(At(ui_(), "open"), nlohmann::json::array({"MainMenu"}));
    EXPECT_TRUE(At(ui_(), "texts/team").is_null()) << "no team text authored";

    Touch();
    EXPECT_EQ(At(ui_(), "open"), nlohmann::json::array());
    EXPECT_EQ(At(ui_(), "texts/cash"), "75");
    ui->coinsText->text = "80";
    EXPECT_EQ(At(ui_(), "texts/cash"), "80");

    world->Destroy(&ui->gameObject());
    Step();
    EXPECT_FALSE(engine::StateReport::Collect().contains("ui")) << "a destroyed interface leaves the dump";
}

}  // namespace
}  // namespace game::test
