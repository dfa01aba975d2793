// `saurpark models`: every model our code builds on one contact sheet, and a
// clear failure when the sheet cannot be written.
#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/meshes/ModelLibrary.h"
#include "app/sprites/ModelSheet.h"
#include "support/RunCommand.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::pair<int, std::string> Models(const std::string& args) {
    return testsupport::RunCommand((fs::path(SAURPARK_BINARY_DIR) / "saurpark").string() + " models " + args + " 2>&1");
}

TEST(ModelsCommandTest, DrawsEveryModelOnOneSheetAndSaysWhenItCannot) {
    if (!fs::exists(fs::path(SAURPARK_BINARY_DIR) / "saurpark")) GTEST_SKIP() << "saurpark is not built";
    const testsupport::TempFolder folder;
    const fs::path out = folder / "sheet";
    auto [code, text] = Models("--out '" + out.string() + "'");
    ASSERT_EQ(code, 0) << text;
    const size_t count = app::meshes::ModelLibrary::All().size();
    EXPECT_NE(text.find(std::to_string(count) + " models: "), std::string::npos) << text;

    using app::sprites::ModelSheet;
    cairo_surface_t* sheet = cairo_image_surface_create_from_png((out / "models.png").c_str());
    ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(sheet), ModelSheet::kColumns * ModelSheet::kCell);
    const int rows = static_cast<int>((count + ModelSheet::kColumns - 1) / ModelSheet::kColumns);
    EXPECT_GT(cairo_image_surface_get_height(sheet), rows * ModelSheet::kCell);
    // Every cell holds a coloured model over its grey-green ground disc.
    cairo_surface_flush(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int cellHeight = cairo_image_surface_get_height(sheet) / rows;
    for (size_t i = 0; i < count; ++i) {
        const int x0 = static_cast<int>(i % ModelSheet::kColumns) * ModelSheet::kCell;
        const int y0 = static_cast<int>(i / ModelSheet::kColumns) * cellHeight;
        int coloured = 0;
        for (int y = y0; y < y0 + ModelSheet::kCell; y += 2)
            for (int x = x0; x < x0 + ModelSheet::kCell; x += 2) {
                const uint32_t px = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride)[x];
                const int r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
                const bool ground = std::abs(r - 214) < 4 && std::abs(g - 230) < 4 && std::abs(b - 204) < 4;
                const bool back = std::abs(r - 237) < 4 && std::abs(g - 245) < 4 && std::abs(b - 250) < 4;
                coloured += !ground && !back;
            }
        EXPECT_GT(coloured, 30) << app::meshes::ModelLibrary::All()[i].name << " is drawn in its cell";
    }
    cairo_surface_destroy(sheet);

    // A file standing where the folder should be.
    std::ofstream(folder / "taken") << "not a folder";
    auto [badCode, badText] = Models("--out '" + (folder / "taken").string() + "'");
    EXPECT_EQ(badCode, 1) << badText;
    EXPECT_NE(badText.find("saurpark models: cannot write"), std::string::npos) << badText;
}

}  // namespace
