// Sprite sizes and nine-slice borders read from the SVG's root element, and
// the mistakes an author can make there.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/SpriteCatalog.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Width and height may carry px and either kind of quote. Without them the viewBox gives the size,
// and a single given side scales the other by its ratio: width 80 on a 40 x 20 box makes the
// height 40. The slice numbers are read in the order top, right, bottom, left but stored as left,
// bottom, right, top, so "1 2 3 4" becomes (4, 3, 2, 1). With two numbers the first is for top and
// bottom, the second for the sides.
TEST(SpriteCatalog, SizeAndBordersComeFromTheRootElement) {
    struct Case {
        const char* svg;
        glm::vec2 size;
        glm::vec4 border;  // left, bottom, right, top
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="64"/>)", {128, 64}, {0, 0, 0, 0}},
        {R"(<svg width="96px" height='48px'></svg>)", {96, 48}, {0, 0, 0, 0}},
        {R"(<?xml version="1.0"?><!-- drawn by hand --><!DOCTYPE svg><svg viewBox="0 0 40 20"/>)", {40, 20}, {0, 0, 0, 0}},
        {R"(<svg viewBox="0,0,40,20" width="80"/>)", {80, 40}, {0, 0, 0, 0}},
        {R"(<svg width="96" height="96" data-slice="30"/>)", {96, 96}, {30, 30, 30, 30}},
        {R"(<svg width="96" height="96" data-slice="10 20"/>)", {96, 96}, {20, 10, 20, 10}},
        {R"(<svg width="96" height="96" data-slice="1 2 3 4"/>)", {96, 96}, {4, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        // The text is parsed straight from memory; the path is a label, so no such file has to
        // exist.
        SpriteInfo info = SpriteCatalog::Parse(c.svg, "sprites/t.svg");
        EXPECT_EQ(info.size, c.size) << c.svg;
        EXPECT_EQ(info.border, c.border) << c.svg;
        EXPECT_EQ(info.sliceable(), c.border != glm::vec4(0)) << c.svg;
    }
}

// The whole tag name is compared, so svgx is refused. Units other than px are refused as well.
// Borders must leave something between them: 5 + 5 on a width of 10 leaves nothing. An unclosed
// value is reported at the line where it starts, even though the text runs on to the next.
TEST(SpriteCatalog, ABrokenRootNamesTheFileAndLine) {
    struct Case {
        const char* svg;
        const char* says;
    } cases[] = {
        {"<html/>", "line 1: expected the <svg> root element"},
        {"<svgx width=\"1\" height=\"1\"/>", "expected the <svg> root element"},
        {"<svg>", "needs width and height or a viewBox"},
        {"\n\n<svg width=\"wide\" height=\"4\"/>", "line 3: width must be a positive number of pixels, got \"wide\""},
        {"<svg width=\"4cm\" height=\"4\"/>", "width must be a positive number"},
        {"<svg width=\"0\" height=\"4\"/>", "width must be a positive number"},
        {"<svg viewBox=\"0 0 10\"/>", "viewBox must be four numbers"},
        {"<svg width=\"10\" height=\"10\" data-slice=\"5\"/>", "data-slice borders leave no middle"},
        {"<svg width=\"10\" height=\"10\" data-slice=\"1 2 3\"/>", "data-slice must be 1, 2 or 4 numbers"},
        {"<svg width=\"10\" height=\"10\" data-slice=\"-1\"/>", "data-slice must be 1, 2 or 4 numbers"},
        {"<svg width=\"10\n", "line 1: attribute width's value is not closed"},
        {"<!-- never closed", "unterminated comment"},
    };
    for (const auto& c : cases) {
        try {
            SpriteCatalog::Parse(c.svg, "sprites/t.svg");
            // Reached only if no exception came. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.svg << " parsed";
        } catch (const ContentError& e) {
            // An assert and not an expect, because the lines below read the first problem.
            ASSERT_EQ(e.problems().size(), 1u);
            EXPECT_EQ(e.problems()[0].file, "sprites/t.svg");
            // Looks for a part of the message, so a case can leave out the line number where it
            // does not matter.
            EXPECT_NE(e.problems()[0].message.find(c.says), std::string::npos) << c.svg << " -> " << e.problems()[0].message;
        }
    }
}

TEST(SpriteCatalog, LoadsTheFolderAndReportsEveryBadFileWithoutLosingTheGoodOnes) {
    testsupport::TempFolder folder;
    const std::filesystem::path& root = folder.Path();
    std::filesystem::create_directories(root / "sprites");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the catalog reads them.
    std::ofstream(root / "sprites/coin.svg") << R"(<svg width="64" height="64"/>)";
    std::ofstream(root / "sprites/panel.svg") << R"(<svg width="96" height="96" data-slice="30"/>)";
    std::ofstream(root / "sprites/bad.svg") << "<svg/>";
    // The SVG itself is valid; the space in the file name is what gets it reported.
    std::ofstream(root / "sprites/has space.svg") << R"(<svg width="1" height="1"/>)";
    std::ofstream(root / "sprites/notes.txt") << "not a sprite";
    SpriteCatalog catalog;
    auto problems = catalog.Load(root);
    // The two problems are expected in file name order. The text file counts neither as a sprite
    // nor as a problem.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].file, "sprites/bad.svg");
    EXPECT_EQ(problems[1].file, "sprites/has space.svg");
    ASSERT_EQ(catalog.all().size(), 2u);
    ASSERT_NE(catalog.Find("panel"), nullptr);
    EXPECT_TRUE(catalog.Find("panel")->sliceable());
    EXPECT_EQ(catalog.Find("coin")->file, root / "sprites/coin.svg");
    EXPECT_EQ(catalog.Find("notes"), nullptr);

    // Content without a sprites folder simply has no sprites.
    std::filesystem::remove_all(root / "sprites");
    // The same catalog is loaded a second time, so this also shows that a load replaces the
    // earlier sprites and does not add to them.
    EXPECT_TRUE(catalog.Load(root).empty());
    EXPECT_TRUE(catalog.empty());
}

// Later features name these sprites in their content and data; the demo set
// must keep every one, and the sliced ones their borders.
TEST(SpriteCatalog, TheDemoSetHasEveryNameTheGameUses) {
    SpriteCatalog catalog;
    ASSERT_TRUE(catalog.Load(std::filesystem::path(SAURPARK_SOURCE_DIR) / "content").empty());
    std::vector<std::string> names = {
        "heart", "target_circle", "no_cage", "healthbar_frame", "healthbar_fill", "coin", "arrow", "lock", "check",
        "timer", "badge_free", "badge_max", "star", "floor_red", "button", "button_pressed", "panel", "close",
        "pause", "play", "toggle_on", "toggle_off", "icon_sound", "icon_vibration", "joystick_base", "joystick_knob",
        "upgrade_followers", "upgrade_speed", "upgrade_damage", "upgrade_radius", "upgrade_capacity", "feeder_hire",
        "feeder_worker_speed", "feeder_worker_capacity", "feeder_production", "feeder_capacity", "meat", "chest",
        "map_level_badge", "icon_0", "icon_1"};
    for (const char* kind : {"Brachiosaurus", "Iguanadon", "Pachycephalosaurus", "Parasaurolophus", "Stegosaurus", "TRex",
                             "Triceratops", "Velociraptor", "Spinosaurus", "Ankylosaurus", "Oviraptor", "Protoceratops",
                             "Dilophosaurus", "Styracosaurus", "Compsognathus", "Dimetrodon", "Kentrosaurus"})
        names.push_back(std::string("dino_") + kind);
    for (const char* kind : {"Trex", "Triceratops", "Velociraptor", "Oviraptor", "Brachiosaurus"})
        names.push_back(std::string("special_") + kind);
    for (const auto& name : names) EXPECT_NE(catalog.Find(name), nullptr) << name;
    for (const char* sliced : {"panel", "button", "button_pressed", "healthbar_frame", "healthbar_fill"})
        EXPECT_TRUE(catalog.Find(sliced) && catalog.Find(sliced)->sliceable()) << sliced;
}

// The smaller of the two ratios sets the scale and the spare room is split evenly. The square in
// 200 x 100 is limited by the height and starts at (200 - 100) / 2 = 50. The 128 x 64 picture in
// 100 x 300 is limited by the width, becomes 50 high and starts at 20 + (300 - 50) / 2 = 145.
TEST(SpriteCatalog, KeepingTheAspectCentresTheLargestFit) {
    EXPECT_EQ(FitPreservingAspect({0, 0, 200, 100}, {64, 64}), glm::vec4(50, 0, 100, 100));
    EXPECT_EQ(FitPreservingAspect({10, 20, 100, 300}, {128, 64}), glm::vec4(10, 145, 100, 50));
    EXPECT_EQ(FitPreservingAspect({0, 0, 50, 50}, {0, 0}), glm::vec4(0, 0, 50, 50));  // no size: the box
}

}  // namespace
}  // namespace engine
