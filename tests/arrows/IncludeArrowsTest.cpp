// Every #include in engine/, game/ and app/ follows the arrows the build
// declares; and the check itself catches what it must, on a small tree.
#include <gtest/gtest.h>

#include <fstream>

#include "arrows/IncludeArrows.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ModuleArrows, EveryIncludeFollowsTheDeclaredArrows) {
    arrows::Table table = arrows::ReadTable(SAURPARK_ARROWS_FILE);
    ASSERT_TRUE(table.modules.count("engine/scene"));
    ASSERT_TRUE(table.modules.count("game/core"));
    ASSERT_TRUE(table.modules.count("app/desktop"));
    ASSERT_TRUE(table.modules.count("app/web")) << "declared even where emscripten does not build it";
    auto findings = arrows::Check(table, SAURPARK_SOURCE_DIR, {"engine", "game", "app"});
    std::string all;
    for (const auto& f : findings) all += f + "\n";
    EXPECT_TRUE(findings.empty()) << all;
}

TEST(ModuleArrows, TheRulesTheTeamAgreedOnAreDeclared) {
    arrows::Table table = arrows::ReadTable(SAURPARK_ARROWS_FILE);
    for (const auto& [dir, m] : table.modules) {
        for (const auto& used : m.uses) {
            // The engine knows nothing of the game or the front ends.
            if (dir.rfind("engine", 0) == 0) {
                EXPECT_EQ(used.rfind("engine", 0), 0u) << dir << " uses " << used;
            }
            if (dir.rfind("game", 0) == 0) {
                EXPECT_NE(used.rfind("app", 0), 0u) << dir << " uses " << used;
            }
        }
        // Only the desktop and the browser front end (and the sound back end
        // both play through) may see the window, GL and browser headers.
        if (!m.headers.empty()) {
            EXPECT_TRUE(dir == "app/desktop" || dir == "app/web" || dir == "engine/audio/sdl")
                << dir << " may include window headers";
        }
    }
    // Game folders use only earlier ones.
    const std::vector<std::string> order = {"core", "player", "dinosaurs", "park", "progression", "collection", "world", "ui"};
    for (size_t i = 0; i < order.size(); ++i) {
        auto it = table.modules.find("game/" + order[i]);
        ASSERT_NE(it, table.modules.end()) << "game/" << order[i] << " is not declared";
        for (size_t j = i; j < order.size(); ++j)
            EXPECT_FALSE(it->second.uses.count("game/" + order[j])) << "game/" << order[i] << " uses game/" << order[j];
    }
}

// A small tree: a -> b allowed, b -> a not; c may include <SDL.h>.
class ArrowCheck : public ::testing::Test {
protected:
    // The table and folders come first, since Write creates files but no folders. src/a/sub is
    // left out of the table on purpose: it belongs to src/a, the deepest module that holds it.
    // Restricted names are prefixes, so SDL also covers SDL2/SDL.h.
    void SetUp() override {
        std::ofstream(dir_ / "arrows.txt") << "restricted | SDL GLES\n"
                                              "src/a | src/b | \n"
                                              "src/b |  | \n"
                                              "src/c | src/b | SDL\n";
        fs::create_directories(dir_ / "src/a/sub");
        fs::create_directories(dir_ / "src/b");
        fs::create_directories(dir_ / "src/c");
        Write("src/b/B.h", "#pragma once\n");
        Write("src/a/A.h", "#pragma once\n");
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
    // Reads the table and walks the tree again at each call, so files written or removed since the
    // last call count.
    std::vector<std::string> Findings() {
        return arrows::Check(arrows::ReadTable(dir_ / "arrows.txt"), dir_.Path(), {"src"});
    }
    testsupport::TempFolder dir_;
};

TEST_F(ArrowCheck, AllowedIncludesPass) {
    Write("src/a/A.cpp", "#include \"src/a/A.h\"\n#include \"src/b/B.h\"\n#include <vector>\n");
    // "../A.h" does not exist from the root, so it is resolved from the including folder to src/a,
    // the file's own module. The second line shows that spaces around the # do not hide an
    // include.
    Write("src/a/sub/S.cpp", "#include \"../A.h\"\n  #  include \"src/b/B.h\"\n");
    Write("src/c/C.cpp", "#include <SDL2/SDL.h>\n#include \"src/b/B.h\"\n");
    EXPECT_TRUE(Findings().empty()) << ::testing::PrintToString(Findings());
}

TEST_F(ArrowCheck, EachKindOfCrossingIsFound) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"src/b/Back.cpp", "#include \"src/a/A.h\"\n", "src/b/Back.cpp:1: src/b may not include src/a"},
        {"src/b/Window.cpp", "\n#include <SDL2/SDL.h>\n", "src/b/Window.cpp:2: <SDL2/SDL.h>"},
        {"src/b/Gl.cpp", "#include <GLES3/gl3.h>\n", "src/b/Gl.cpp:1: <GLES3/gl3.h>"},
        {"src/c/Up.cpp", "#include \"src/a/A.h\"\n", "src/c/Up.cpp:1: src/c may not include src/a"},
        {"src/b/Gone.cpp", "#include \"src/b/Missing.h\"\n", "src/b/Gone.cpp:1: \"src/b/Missing.h\" does not exist"},
    };
    for (const auto& c : cases) {
        Write(c.file, c.text);
        auto found = Findings();
        ASSERT_EQ(found.size(), 1u) << c.file << ": " << ::testing::PrintToString(found);
        EXPECT_EQ(found[0].rfind(c.expected, 0), 0u) << found[0];
        // The tree must be back to no findings before the next case, which expects exactly one.
        fs::remove(dir_ / c.file);
    }
}

TEST_F(ArrowCheck, AFolderThatIsNoModuleIsFound) {
    fs::create_directories(dir_ / "src/new");
    Write("src/new/N.cpp", "#include \"src/b/B.h\"\n");
    auto found = Findings();
    // The include itself would be allowed for src/a. The file is reported once, without a line
    // number, because its folder has no owner and its lines are not read.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "src/new/N.cpp: its folder is no module (declare it with saurpark_module)");
}

TEST(ModuleArrowsTable, AMalformedLineNamesItsPlace) {
    testsupport::TempFolder dir;
    std::ofstream(dir / "arrows.txt") << "src/a | | \n two words | x\n";
    try {
        arrows::ReadTable(dir / "arrows.txt");
        FAIL() << "read a broken table";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("arrows.txt:2:"), std::string::npos) << e.what();
    }
}

}  // namespace
