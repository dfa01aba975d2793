// The sprite atlas: sizes in steps, packing without overlap, failures once,
// a sprite larger than a page still drawn, and a full atlas starting afresh
// on the next frame, but never frame after frame.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "app/desktop/SpriteAtlas.h"
#include "engine/base/Log.h"

using namespace app::desktop;

namespace {

struct AtlasFixture : ::testing::Test {
    std::filesystem::path root = std::filesystem::temp_directory_path() / ("sprite-atlas-" + std::to_string(getpid()));
    engine::SpriteCatalog catalog;
    std::map<std::string, int> drawn;  // rasterisations by sprite

    AtlasFixture() {
        std::filesystem::create_directories(root / "sprites");
        std::ofstream(root / "sprites/square.svg") << R"(<svg width="64" height="64"/>)";
        std::ofstream(root / "sprites/wide.svg") << R"(<svg width="128" height="32"/>)";
        std::ofstream(root / "sprites/broken.svg") << R"(<svg width="64" height="64"/>)";
        // The files have to be complete by now: each temporary stream above closes, and so
        // flushes, at the end of its own statement.
        catalog.Load(root);
    }
    ~AtlasFixture() override { std::filesystem::remove_all(root); }

    // n more 64 px squares, "big0" ... in a catalog of their own.
    std::vector<std::string> Bigs(int n, engine::SpriteCatalog& into) {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) {
            names.push_back("big" + std::to_string(i));
            std::ofstream(root / "sprites" / (names.back() + ".svg")) << R"(<svg width="64" height="64"/>)";
        }
        into.Load(root);
        return names;
    }

    // A solid picture, or a failure for "broken".
    SpriteAtlas::Rasterize Fake() {
        return [this](const engine::SpriteInfo& info, int w, int h) {
            // Counted before the throw, so a failed attempt shows in drawn as well. The failure
            // hangs on the name alone; broken.svg has the same content as square.svg.
            ++drawn[info.name];
            if (info.name == "broken") throw std::runtime_error("cannot draw");
            app::sprites::Raster r;
            r.width = w;
            r.height = h;
            r.rgba.assign(static_cast<size_t>(w * h * 4), 255);
            return r;
        };
    }
};

TEST_F(AtlasFixture, SizesComeInStepsAndAreNeverSmallerThanAsked) {
    SpriteAtlas atlas(catalog, 512, 1, Fake());
    EXPECT_EQ(atlas.Step(0), 8);
    EXPECT_EQ(atlas.Step(64), 64);
    EXPECT_EQ(atlas.Step(65), 91);
    EXPECT_EQ(atlas.Step(100), 128);
    for (float px : {9.0f, 33.0f, 47.5f, 70.0f, 200.0f}) {
        EXPECT_GE(atlas.Step(px), px);
        EXPECT_LE(atlas.Step(px), px * 1.42f + 1.0f);
    }
    EXPECT_EQ(atlas.Step(10000), 252) << "capped to half a page less its padding";
}

TEST_F(AtlasFixture, ASpriteIsDrawnOncePerStepAndPackedApart) {
    SpriteAtlas atlas(catalog, 512, 2, Fake());
    SpriteRegion a = atlas.Get("square", 60), b = atlas.Get("square", 62), wide = atlas.Get("wide", 100);
    EXPECT_EQ(drawn.at("square"), 1) << "60 and 62 px share the 64 px step";
    EXPECT_EQ(a.uvMin, b.uvMin);
    EXPECT_EQ(a.pixels, glm::ivec2(64, 64));
    EXPECT_EQ(wide.pixels, glm::ivec2(128, 32)) << "the longer side takes the step, the aspect stays";
    const bool apart = wide.uvMin.x >= a.uvMax.x || wide.uvMin.y >= a.uvMax.y;
    EXPECT_TRUE(apart);
    ASSERT_EQ(atlas.pages().size(), 1u);
    EXPECT_GT(atlas.pages()[0].dirtyMax, atlas.pages()[0].dirtyMin) << "new rows wait for upload";
    atlas.MarkUploaded(0);
    atlas.Get("square", 60);
    EXPECT_EQ(atlas.pages()[0].dirtyMax, atlas.pages()[0].dirtyMin) << "nothing new, nothing to upload";
}

TEST_F(AtlasFixture, UnknownAndBrokenSpritesDrawPlainAndAreTriedOnce) {
    engine::LogCapture capture;
    SpriteAtlas atlas(catalog, 256, 1, Fake());
    EXPECT_EQ(atlas.Get("nowhere", 64).page, -1);
    EXPECT_EQ(atlas.Get("broken", 64).page, -1);
    EXPECT_EQ(atlas.Get("broken", 128).page, -1);
    EXPECT_EQ(drawn.at("broken"), 1);
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(AtlasFixture, ASpriteLargerThanAPageIsStillDrawnAtTheLargestStep) {
    SpriteAtlas atlas(catalog, 256, 1, Fake());
    for (float px : {300.0f, 5000.0f, 1e7f}) {
        SpriteRegion huge = atlas.Get("square", px);
        EXPECT_EQ(huge.page, 0) << px;
        EXPECT_EQ(huge.pixels, glm::ivec2(124, 124)) << px;
    }
    EXPECT_EQ(drawn.at("square"), 1) << "every size past the cap shares its raster";
}

TEST_F(AtlasFixture, AFullAtlasStartsAfreshOnTheNextFrame) {
    engine::SpriteCatalog bigs;
    const auto names = Bigs(5, bigs);
    SpriteAtlas atlas(bigs, 256, 1, Fake());
    // Four rasters at the cap fill a 256 px page: the fifth opens one past the limit.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(atlas.Get(names[static_cast<size_t>(i)], 1000).page, 0);
    EXPECT_EQ(atlas.Get(names[4], 1000).page, 1) << "this frame still draws";
    atlas.BeginFrame();
    EXPECT_EQ(atlas.pages().size(), 0u);
    EXPECT_EQ(atlas.rasterCount(), 0u);
    EXPECT_EQ(atlas.Get(names[4], 1000).page, 0);
}

TEST_F(AtlasFixture, AScreenNeedingMorePagesKeepsThemInsteadOfDrawingEveryFrameAnew) {
    // Six pictures at the cap: a 256 px page holds four, the screen needs two pages.
    engine::SpriteCatalog many;
    const auto names = Bigs(6, many);
    engine::LogCapture capture;
    SpriteAtlas atlas(many, 256, 1, Fake());
    for (int frame = 0; frame < 200; ++frame) {
        atlas.BeginFrame();
        for (const auto& name : names) EXPECT_GE(atlas.Get(name, 1000).page, 0) << name << " in frame " << frame;
    }
    int fresh = 0;
    for (const auto& text : capture.Texts(engine::LogLevel::Info)) fresh += text.find("atlas was full") != std::string::npos;
    EXPECT_EQ(fresh, 1) << "started afresh once, then kept the pages the screen needs";
    EXPECT_EQ(atlas.maxPages(), 2);
    for (const auto& name : names) EXPECT_EQ(drawn.at(name), 2) << name << ": drawn before and after starting afresh only";
}

}  // namespace
