// `saurpark sprites`: the whole set on one contact sheet, and clear failures.
#include <cairo.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/sprites/ContactSheet.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Stderr is merged in, because the tests look for error messages as well as for the summary.
std::pair<int, std::string> Sprites(const std::string& args) {
    return testsupport::RunCommand((fs::path(SAURPARK_BINARY_DIR) / "saurpark").string() + " sprites " + args + " 2>&1");
}

TEST(SpritesCommandTest, DrawsEverySpriteOfTheDemoOnOneSheet) {
    if (!fs::exists(fs::path(SAURPARK_BINARY_DIR) / "saurpark")) GTEST_SKIP() << "saurpark is not built";
    const testsupport::TempFolder folder;
    const fs::path out = folder / "sheet";
    auto [code, text] = Sprites("--out '" + out.string() + "'");
    ASSERT_EQ(code, 0) << text;
    const size_t count = std::distance(fs::directory_iterator(fs::path(SAURPARK_SOURCE_DIR) / "content/sprites"), {});
    EXPECT_NE(text.find(std::to_string(count) + " sprites: "), std::string::npos) << text;

    cairo_surface_t* sheet = cairo_image_surface_create_from_png((out / "sprites.png").c_str());
    ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    using app::sprites::ContactSheet;
    const int rows = static_cast<int>((count + ContactSheet::kColumns - 1) / ContactSheet::kColumns);
    EXPECT_EQ(cairo_image_surface_get_width(sheet), ContactSheet::kColumns * ContactSheet::kCell);
    EXPECT_GT(cairo_image_surface_get_height(sheet), rows * ContactSheet::kCell);
    // The first cell's middle holds a picture, not the checkerboard's greys.
    cairo_surface_flush(sheet);
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(sheet) +
                                                       ContactSheet::kCell / 2 * cairo_image_surface_get_stride(sheet));
    uint32_t middle = px[ContactSheet::kCell / 2];
    const int r = (middle >> 16) & 255, g = (middle >> 8) & 255, b = middle & 255;
    EXPECT_TRUE(r != g || g != b) << "a coloured sprite in the first cell";
    cairo_surface_destroy(sheet);
}

TEST(SpritesCommandTest, ABrokenSpriteOrAnEmptyFolderFails) {
    if (!fs::exists(fs::path(SAURPARK_BINARY_DIR) / "saurpark")) GTEST_SKIP() << "saurpark is not built";
    const testsupport::TempFolder folder;
    const fs::path& content = folder.Path();
    fs::create_directories(content / "sprites");
    auto [emptyCode, emptyText] = Sprites("--content '" + content.string() + "' --out '" + content.string() + "'");
    EXPECT_EQ(emptyCode, 1);
    EXPECT_NE(emptyText.find("no sprites in"), std::string::npos) << emptyText;

    std::ofstream(content / "sprites/good.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)";
    std::ofstream(content / "sprites/bad.svg") << "<svg width=\"8\">";
    auto [code, text] = Sprites("--content '" + content.string() + "' --out '" + content.string() + "'");
    EXPECT_EQ(code, 1) << text;
    EXPECT_NE(text.find("sprites/bad.svg: line 1"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(content / "sprites.png")) << "the good ones are still drawn";

    auto [usage, usageText] = Sprites("--content /no/such/folder");
    EXPECT_EQ(usage, 2) << usageText;
}

}  // namespace
