// The cash counter on a start with cash stored: it shows the stored amount on
// every frame the game scene is up, whichever comes first in the scene file,
// the game manager (which announces the cash once) or the interface.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameHost.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"
#include "support/TestDataFolder.h"

namespace fs = std::filesystem;

namespace {

struct Order {
    const char* name;
    bool interfaceFirst;  // the interface's objects ahead of the game manager
};
void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }

class CashCounterTest : public ::testing::TestWithParam<Order> {
protected:
    void SetUp() override {
        fs::create_directories(root / "data");
        content = root / "content";
        fs::copy(fs::path(SAURPARK_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        if (GetParam().interfaceFirst) MoveInterfaceFirst(content / "scenes" / "Game.json");
    }

    // Moves the "GameUI" line (its entry, with its overrides) of the scene's object list to the front.
    static void MoveInterfaceFirst(const fs::path& scene) {
        std::ifstream in(scene);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        auto at = text.find("{\"name\": \"GameUI\", \"template\": \"templates/player/GameUI.json\"");
        ASSERT_NE(at, std::string::npos) << "the game scene lists the interface as expected";
        const std::string entry = text.substr(at, text.find('\n', at) - at);
        ASSERT_EQ(entry.back(), ',') << "the interface's entry is one line";
        text.erase(at, entry.size());
        auto objects = text.find("\"objects\": [");
        ASSERT_NE(objects, std::string::npos);
        text.insert(objects + std::string("\"objects\": [").size(), "\n    " + entry);
        std::ofstream(scene, std::ios::trunc) << text;
    }

    const testsupport::TestDataFolder folder{"cash-counter"};
    const fs::path root = folder.Path();
    fs::path content;
};

TEST_P(CashCounterTest, ShowsTheStoredCashFromTheFirstFrameOfTheGameScene) {
    engine::Preferences::Open(root / "data" / engine::Preferences::FileName);
    engine::Preferences::SetInt("Cash", 500);
    engine::Preferences::Close();

    app::HostOptions o;
    o.contentDir = content;
    o.dataDir = (root / "data").string();
    o.seed = 1;
    o.clockStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
    app::GameHost host(o);
    int framesShown = 0;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        host.Step(1.0f / 60.0f);
        auto* ui = host.world().FindObjectOfType<game::UIManager>();
        if (!ui || !ui->coinsText) continue;
        ++framesShown;
        ASSERT_EQ(ui->coinsText->text, "500") << "frame " << frame << ", the game scene's frame " << framesShown;
    }
    EXPECT_GT(framesShown, 60) << "the game scene came up";
}

INSTANTIATE_TEST_SUITE_P(SceneOrders, CashCounterTest,
                         ::testing::Values(Order{"ManagerFirst", false}, Order{"InterfaceFirst", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
