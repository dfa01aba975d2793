// librsvg behind the sprites: what it draws and how it fails.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/sprites/SvgRasterizer.h"
#include "support/TempFolder.h"

namespace {

TEST(SvgRasterizer, DrawsTheSvgPremultipliedAndNamesABadFile) {
    const testsupport::TempFolder folder;
    const auto file = folder / "raster.svg";
    std::ofstream(file) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10" viewBox="0 0 10 10">)"
                           R"(<rect x="0" y="0" width="5" height="10" fill="#FF0000" fill-opacity="0.5"/></svg>)";
    app::sprites::Raster r = app::sprites::SvgRasterizer::Render(file, 20, 20);
    ASSERT_EQ(r.width, 20);
    const uint8_t* left = r.At(4, 10);
    EXPECT_NEAR(left[0], 128, 2) << "red, premultiplied by half";
    EXPECT_EQ(left[1], 0);
    EXPECT_NEAR(left[3], 128, 2);
    EXPECT_EQ(r.At(15, 10)[3], 0) << "the right half is clear";
    EXPECT_NEAR(app::sprites::SvgRasterizer::Unpremultiplied(r).At(4, 10)[0], 255, 2);

    std::ofstream(file, std::ios::trunc) << "<svg width=";
    try {
        app::sprites::SvgRasterizer::Render(file, 20, 20);
        ADD_FAILURE() << "a broken file drew";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_THROW(app::sprites::SvgRasterizer::Render(file, 0, 20), std::runtime_error);
}

}  // namespace
