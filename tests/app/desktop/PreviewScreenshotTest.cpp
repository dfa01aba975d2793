// Live previews as the window draws them, under a virtual X display: the
// game runs in this process on tests/fixtures/desktop/preview with a real GL
// context, so the test can press space, draw single frames and count GL
// textures. The test program starts itself again under xvfb-run for these
// tests; the copy that has the display does the work.
#include <GLES3/gl3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "app/desktop/FontAtlas.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/SdlWindow.h"
#include "app/desktop/WorldRenderer.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/SpriteCatalog.h"
#include "game/ui/LivePreviewManager.h"
#include "support/RunCommand.h"
#include "support/SimRun.h"
#include "support/TempFolder.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;
using namespace app::desktop;

namespace {

constexpr const char* kChildVariable = "SAURPARK_PREVIEW_GL_CHILD";
constexpr int kWidth = 480, kHeight = 640;

// True in the copy running under the virtual display. In the first copy it
// runs the current test there and checks how it went.
bool UnderDisplay() {
    if (std::getenv(kChildVariable)) return true;
    if (!fs::exists("/usr/bin/xvfb-run")) {
        ADD_FAILURE() << "xvfb-run is not installed";
        return false;
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // Leak checks stay off in there: the GL driver leaves blocks behind in
    // libraries that are gone before the report could name them.
    auto [code, output] = testsupport::RunCommand(
        testsupport::XvfbRun("1280x1024x24") + "env " + kChildVariable +
        "=1 ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 '" + self + "' --gtest_filter=" +
        info->test_suite_name() + "." + info->name() + " 2>&1");
    EXPECT_EQ(code, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return false;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, Rgb c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

Rgb At(const Image& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; }

const Rgb kSky{0x87, 0xBE, 0xE6};
const Rgb kRed{0xE0, 0x30, 0x20};
// The preview image's box on screen, pixels from the top left.
constexpr int kBoxMin = 20, kBoxMax = 220;
bool InBox(int x, int y) { return x >= kBoxMin && x < kBoxMax && y >= kBoxMin && y < kBoxMax; }

// GL texture names in use: every one the renderer has made and not deleted.
int LiveGlTextures() {
    int n = 0;
    for (GLuint name = 1; name < 4096; ++name) n += glIsTexture(name) == GL_TRUE;
    return n;
}

class PreviewScreenshot : public ::testing::Test {
protected:
    void Start() {
        engine::Screen::SetSize(kWidth, kHeight);
        window = std::make_unique<SdlWindow>(WindowOptions{kWidth, kHeight, false, false});
        ASSERT_EQ(window->DrawableSize(), glm::ivec2(kWidth, kHeight));
        app::HostOptions o;
        o.contentDir = fs::path(SAURPARK_SOURCE_DIR) / "tests/fixtures/desktop/preview";
        o.dataDir = (folder.Path() / "data").string();
        o.seed = 1;
        o.clockStart = testsupport::SimClockStart();
        o.headless = false;
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        host = std::make_unique<app::GameHost>(o);
        shown = host.get();
        ASSERT_TRUE(host->sceneFailure().empty()) << host->sceneFailure();
        font = std::make_unique<FontAtlas>(FontAtlas::kDefaultFont);
        renderer = std::make_unique<WorldRenderer>(*font, host->world().GetSystem<engine::SpriteCatalog>());
        for (int i = 0; i < 3; ++i) Step();  // the scene is in place
    }
    void TearDown() override {
        renderer.reset();
        host.reset();
        window.reset();
        engine::Screen::Reset();
    }
    void Step(bool space = false) {
        if (space) engine::Keyboard::Press(engine::Key::Space);
        host->Step(1.0f / 60.0f);
        engine::Keyboard::EndFrame();
    }
    // One frame drawn as the window draws it, read back before presenting.
    Image Draw() {
        renderer->Draw(shown->world(), {kWidth, kHeight});
        Image img = Screenshot::Capture(kWidth, kHeight);
        window->Present();
        return img;
    }
    // Keeps a picture of a failure to look at.
    void Keep(const Image& img, const std::string& name) {
        if (HasFailure()) Screenshot::WritePng(img, fs::path(SAURPARK_BINARY_DIR) / ("preview-" + name + ".png"));
    }

    testsupport::TempFolder folder;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<app::GameHost> host;
    app::GameHost* shown = nullptr;  // the game drawn
    std::unique_ptr<FontAtlas> font;
    std::unique_ptr<WorldRenderer> renderer;
};

}  // namespace

// The block the rig's camera sees fills the middle of the image in its own
// colour, in the very frame the preview starts (previews draw before the
// screen); around it the image is see-through (the rig's clear background,
// and the decoy wall behind the block is on a layer the rig's camera leaves
// out); outside the image nothing red shows, although the rig stands in
// front of the main camera, whose culling mask leaves the preview layer out.
TEST_F(PreviewScreenshot, APreviewShowsItsObjectInTheImageAndNowhereElse) {
    if (!UnderDisplay()) return;
    Start();
    Image before = Draw();
    EXPECT_EQ(At(before, 120, 120), kSky) << "no preview yet";

    Step(true);
    ASSERT_EQ(game::LivePreviewManager::Instance()->renders.size(), 1u);
    Image shot = Draw();
    Keep(shot, "one");

    for (auto [x, y] : {std::pair{120, 120}, std::pair{108, 108}, std::pair{132, 132}, std::pair{108, 132}})
        EXPECT_TRUE(Near(At(shot, x, y), kRed)) << x << "," << y << " " << At(shot, x, y);
    for (auto [x, y] : {std::pair{kBoxMin + 3, kBoxMin + 3}, std::pair{kBoxMax - 4, kBoxMax - 4},
                        std::pair{kBoxMin + 3, kBoxMax - 4}, std::pair{120, kBoxMax - 10},
                        std::pair{105, 160}})  // where a shadow on the ground would fall
        EXPECT_EQ(At(shot, x, y), kSky) << "see-through at " << x << "," << y << " " << At(shot, x, y);

    int red = 0, changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (InBox(x, y)) continue;
            const Rgb c = At(shot, x, y);
            red += Near(c, kRed);
            changed += !(c == At(before, x, y));
        }
    EXPECT_EQ(red, 0) << "no red outside the image";
    EXPECT_EQ(changed, 0) << "outside the image the frame is the one before the preview";
    const Rgb marker = At(shot, 240, 565);
    EXPECT_GT(marker.g, marker.r + 40) << "the main camera still draws its own layer " << marker;
}

// Each press replaces the preview in the same image: the old texture is
// released and its GL storage freed, so one preview texture stays alive
// however often it is replaced, and the image keeps showing the block.
TEST_F(PreviewScreenshot, ReplacingThePreviewLeavesOneGlTextureAlive) {
    if (!UnderDisplay()) return;
    Start();
    Step(true);
    Draw();
    ASSERT_EQ(renderer->targets().size(), 1u);
    const int textures = LiveGlTextures();
    const game::LivePreviewManager& manager = *game::LivePreviewManager::Instance();

    Image shot;
    for (int i = 0; i < 12; ++i) {
        Step(true);
        shot = Draw();
    }
    Keep(shot, "replaced");
    ASSERT_EQ(manager.renders.size(), 1u);
    EXPECT_NE(manager.renders[0].ReleatedTexture.get(), nullptr);
    EXPECT_EQ(renderer->targets().size(), 1u);
    EXPECT_EQ(LiveGlTextures(), textures) << "no GL texture left behind by the replaced previews";
    EXPECT_TRUE(Near(At(shot, 120, 120), kRed)) << At(shot, 120, 120);
    EXPECT_EQ(At(shot, kBoxMin + 3, kBoxMin + 3), kSky);
}

// The demo park: right after the feeder station's speed upgrade is bought
// its confetti bursts in the game interface's full-screen preview image. The
// rig's texture holds the burst, and the screen shows it: the same frame
// drawn without the image differs where the confetti flies.
TEST_F(PreviewScreenshot, TheDemoParksUpgradeConfettiShowsOverThePark) {
    if (!UnderDisplay()) return;
    engine::Screen::SetSize(kWidth, kHeight);
    window = std::make_unique<SdlWindow>(WindowOptions{kWidth, kHeight, false, false});
    testsupport::SimRun run("desktop-preview");
    app::SimOptions o = run.Options(163.25);  // a quarter of a second after the speed upgrade
    o.host.screenWidth = kWidth;
    o.host.screenHeight = kHeight;
    app::SimDriver sim(o, app::SimScript::Parse(run.Script("tests/game/park/sim/feed_and_hire.jsonl"), "feed_and_hire.jsonl"));
    sim.Run();
    const game::LivePreviewManager& manager = *game::LivePreviewManager::Instance();
    ASSERT_EQ(manager.renders.size(), 1u) << "the upgrade's confetti is on";
    engine::Image* image = manager.targetImage.Get();
    ASSERT_NE(image, nullptr);
    // The park's camera leaves the preview layer out, and the rig stands far
    // beyond its far plane besides.
    const engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->CullsLayer(engine::LayerMask::NameToLayer("Preview"))) << "the park camera's mask " << main->cullingMask;
    EXPECT_TRUE(main->CullsLayer(engine::LayerMask::NameToLayer("Dinosaur")));
    const glm::vec3 rig = manager.renders[0].PreviewArea->transform().position();
    EXPECT_GT(main->WorldToViewportPoint(rig).z, main->farClipPlane) << "the rig at " << rig.y;

    shown = &sim.host();
    font = std::make_unique<FontAtlas>(FontAtlas::kDefaultFont);
    renderer = std::make_unique<WorldRenderer>(*font, shown->world().GetSystem<engine::SpriteCatalog>());
    Image with = Draw();
    const RenderTarget* target = renderer->targets().Find(*manager.renders[0].ReleatedTexture);
    ASSERT_NE(target, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    std::vector<uint8_t> pixels(static_cast<size_t>(target->width) * static_cast<size_t>(target->height) * 4);
    glReadPixels(0, 0, target->width, target->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    size_t covered = 0;
    for (size_t i = 3; i < pixels.size(); i += 4) covered += pixels[i] > 0;
    EXPECT_GT(covered, 500u) << "confetti drawn into the preview texture";
    EXPECT_LT(covered, pixels.size() / 4 / 2) << "over a clear background";

    image->SetEnabled(false);
    Image without = Draw();
    int changed = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) changed += !(At(with, x, y) == At(without, x, y));
    EXPECT_GT(changed, 200) << "the confetti shows on the screen";
    EXPECT_LT(changed, kWidth * kHeight / 3) << "and the park shows through around it";
    Keep(with, "confetti");
    renderer.reset();  // before the game's sprite catalogue goes with the run
}
