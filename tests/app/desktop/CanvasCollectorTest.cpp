// The interface as the renderer is given it.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/desktop/CanvasCollector.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"

using namespace app::desktop;

namespace {

// A world with one root canvas on a 400 by 300 screen. Tests add boxes to it and compare what
// Collect returns, which is in screen pixels with y running down, while boxes are placed with y
// running up.
struct DesktopCanvas : ::testing::Test {
    engine::World world;
    engine::Canvas* canvas = nullptr;

    DesktopCanvas() {
        // The screen size is shared by the whole process, so the destructor resets it for the
        // tests that follow.
        engine::Screen::SetSize(400, 300);
        world.CreateScene("Hud");
        auto* root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        canvas = root->AddComponent<engine::Canvas>();
    }
    ~DesktopCanvas() override { engine::Screen::Reset(); }

    // A box of size at position from the bottom-left corner of the screen.
    engine::GameObject* Box(const std::string& name, glm::vec2 position, glm::vec2 size, engine::GameObject* parent = nullptr) {
        // Without a parent the box hangs directly on the canvas.
        auto* o = engine::GameObject::Create(name, parent ? parent : &canvas->gameObject());
        auto* r = o->AddComponent<engine::RectTransform>();
        // With both anchors and the pivot in the corner, the anchored position is the box's own
        // bottom-left corner and the size delta is its full size. Other anchors would add the
        // parent's size to it.
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return o;
    }
    std::vector<UiDraw> Collect() {
        std::vector<UiDraw> out;
        // The size passed here has to match the one set on Screen, or the flipped y values in the
        // tests no longer hold.
        CanvasCollector::Collect(world, {400, 300}, out);
        return out;
    }
};

}  // namespace

TEST_F(DesktopCanvas, ImagesAndTextsInDrawingOrderWithYFromTheTop) {
    auto* panel = Box("Panel", {10, 20}, {200, 100});
    panel->AddComponent<engine::Image>()->color = {0, 0, 1, 1};
    auto* label = Box("Label", {0, 0}, {200, 50}, panel);
    auto* text = label->AddComponent<engine::Text>();
    text->text = "Cash";
    text->fontSize = 20;
    text->alignment = engine::TextAlignment::TopRight;
    // Inactive objects must yield no item, which is why two items are expected from three boxes.
    Box("Hidden", {0, 0}, {10, 10})->AddComponent<engine::Image>()->gameObject().SetActive(false);
    auto items = Collect();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, UiDraw::Kind::Rect);
    // The panel covers y 20 to 120 from the bottom. Measured from the top its upper edge is 300 -
    // 120 = 180 and its lower edge 300 - 20 = 280.
    EXPECT_EQ(items[0].min, glm::vec2(10, 300 - 120));
    EXPECT_EQ(items[0].max, glm::vec2(210, 300 - 20));
    EXPECT_EQ(items[1].kind, UiDraw::Kind::Text);
    EXPECT_EQ(items[1].text, "Cash");
    EXPECT_FLOAT_EQ(items[1].pixelSize, 20.0f);
    // The single TopRight setting arrives as two separate alignments, one for each axis.
    EXPECT_EQ(items[1].align, TextAlign::Right);
    EXPECT_EQ(items[1].valign, TextVerticalAlign::Top);
}

// A live preview's image names the preview's texture (the renderer finds its
// pixels) instead of drawing its sprite or a plain quad over the screen, and
// keeps the texture's aspect when asked to.
TEST_F(DesktopCanvas, APreviewImageNamesItsTextureInsteadOfItsSprite) {
    // Twice as wide as high, which the fitted image below depends on. The images keep only a
    // pointer to it, so it has to outlive every Collect that uses them.
    engine::RenderTexture wide;
    wide.width = 200;
    wide.height = 100;
    auto* stretched = Box("Stretched", {0, 0}, {400, 300})->AddComponent<engine::Image>();
    stretched->sprite = "panel";
    stretched->color = {1, 1, 1, 0.5f};
    stretched->texture = &wide;
    auto* fitted = Box("Fitted", {0, 0}, {100, 100})->AddComponent<engine::Image>();
    fitted->texture = &wide;
    fitted->preserveAspect = true;

    auto items = Collect();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].previewTexture, &wide);
    EXPECT_TRUE(items[0].sprite.empty());
    EXPECT_EQ(items[0].color, glm::vec4(1, 1, 1, 0.5f)) << "tinted as the image is";
    EXPECT_EQ(items[0].min, glm::vec2(0, 0));
    EXPECT_EQ(items[0].max, glm::vec2(400, 300));
    EXPECT_EQ(items[1].previewTexture, &wide);
    // At full width the picture is 100 by 50, which leaves 25 above and below it in the box. That
    // is y 25 to 75 from the bottom, or 225 to 275 from the top.
    EXPECT_EQ(items[1].min, glm::vec2(0, 225)) << "2:1 in a square box, centred";
    EXPECT_EQ(items[1].max, glm::vec2(100, 275));

    // Without a texture the same image is an ordinary one again.
    stretched->texture = nullptr;
    items = Collect();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].previewTexture, nullptr);
}

TEST_F(DesktopCanvas, FillsFollowTheImage) {
    // For straight fills, origin 1 means filling from the far end. For radial ones fromEnd is set
    // when the fill runs counter-clockwise, and start is a share of a full turn: origin 0 gives
    // 0.5 and origin 2, on the opposite side, gives 0.
    struct Case {
        engine::FillMethod method;
        int origin;
        bool clockwise;
        FillKind kind;
        bool fromEnd;
        float start;
    } cases[] = {{engine::FillMethod::Horizontal, 0, true, FillKind::Horizontal, false, 0.0f},
                 {engine::FillMethod::Horizontal, 1, true, FillKind::Horizontal, true, 0.0f},
                 {engine::FillMethod::Vertical, 1, true, FillKind::Vertical, true, 0.0f},
                 {engine::FillMethod::Radial360, 0, true, FillKind::Radial, false, 0.5f},
                 {engine::FillMethod::Radial360, 2, false, FillKind::Radial, true, 0.0f}};
    for (const auto& c : cases) {
        auto* o = Box("Bar", {0, 0}, {100, 10});
        auto* image = o->AddComponent<engine::Image>();
        image->imageType = engine::ImageType::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(0.3f);
        auto items = Collect();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].fill, c.kind);
        EXPECT_EQ(items[0].fillFromEnd, c.fromEnd);
        EXPECT_FLOAT_EQ(items[0].fillAmount, 0.3f);
        EXPECT_FLOAT_EQ(items[0].radialStart, c.start);
        // Takes this bar out of the next Collect, which expects exactly one item.
        o->SetActive(false);
    }
}

TEST_F(DesktopCanvas, APressedButtonDarkensAndOverlaysDrawOverWorldPanels) {
    auto* o = Box("Buy", {0, 0}, {100, 100});
    o->AddComponent<engine::Image>()->color = {1, 1, 1, 1};
    o->AddComponent<engine::Button>();
    // Pointer positions count y from the bottom, unlike the collected items, so this point lies in
    // the middle of the button.
    world.GetSystem<engine::EventSystem>().PointerDown(0, {50, 50});
    auto items = Collect();
    ASSERT_EQ(items.size(), 1u);
    // Only asks for a visible darkening of the white image; the exact tint is left open.
    EXPECT_LT(items[0].color.r, 0.9f);
    world.GetSystem<engine::EventSystem>().PointerUp(0, {50, 50});
    // The full colour is back in the first Collect after the release, with no fade in between.
    EXPECT_FLOAT_EQ(Collect()[0].color.r, 1.0f);

    // Created without a parent, so it is a second root canvas and not a child of the first.
    auto* second = engine::GameObject::Create("Top");
    second->AddComponent<engine::RectTransform>();
    auto* top = second->AddComponent<engine::Canvas>();
    top->sortingOrder = 5;
    auto roots = CanvasCollector::RootCanvasesBottomFirst(world);
    ASSERT_EQ(roots.size(), 2u);
    // The lower sorting order comes first, so the canvas with order 5 is painted later and covers
    // the other.
    EXPECT_EQ(roots[0], canvas);
    EXPECT_EQ(roots[1], top);
}

// Images with sprites: the catalog gives the aspect a kept-aspect image fits,
// the borders a sliced one cuts at (in canvas units, so scaled to the
// screen), and a pressed button its pressed picture.
TEST_F(DesktopCanvas, SpritesGiveImagesTheirAspectBordersAndPressedPicture) {
    auto root = std::filesystem::temp_directory_path() / ("collector-sprites-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "sprites");
    // The coin is 2:1. Both panels are 96 wide with a border of 30 on each side.
    std::ofstream(root / "sprites/coin.svg") << R"(<svg width="64" height="32"/>)";
    std::ofstream(root / "sprites/panel.svg") << R"(<svg width="96" height="96" data-slice="30"/>)";
    std::ofstream(root / "sprites/panel_down.svg") << R"(<svg width="96" height="96" data-slice="30"/>)";
    world.GetSystem<engine::SpriteCatalog>().Load(root);
    // The files are gone before anything is collected, so sizes and borders have to come from what
    // Load kept in the catalog.
    std::filesystem::remove_all(root);

    auto* coin = Box("Coin", {0, 0}, {100, 100})->AddComponent<engine::Image>();
    coin->sprite = "coin";
    coin->preserveAspect = true;
    auto* panelObject = Box("Panel", {150, 0}, {200, 100});
    auto* panel = panelObject->AddComponent<engine::Image>();
    panel->sprite = "panel";
    panel->imageType = engine::ImageType::Sliced;
    panelObject->AddComponent<engine::Button>()->pressedSprite = "panel_down";
    auto* missing = Box("Missing", {0, 200}, {50, 50})->AddComponent<engine::Image>();
    missing->sprite = "nowhere";

    auto items = Collect();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].sprite, "coin");
    // The coin is fitted to 100 by 50, with 25 free above and below it in the square.
    EXPECT_EQ(items[0].min, glm::vec2(0, 300 - 75)) << "a 2:1 coin centred in its square";
    EXPECT_EQ(items[0].max, glm::vec2(100, 300 - 25));
    // Equals the fitted picture's longer side, 100, and not its height of 50.
    EXPECT_FLOAT_EQ(items[0].rasterPixels, 100.0f);
    EXPECT_TRUE(items[1].sliced);
    EXPECT_EQ(items[1].borderPixels, glm::vec4(30));
    // The same border as a share of the sprite's own width, 30 / 96 = 0.3125, next to the border
    // in screen pixels above.
    EXPECT_FLOAT_EQ(items[1].borderShare.x, 30.0f / 96.0f);
    EXPECT_EQ(items[2].sprite, "") << "a name the catalog lacks draws as its rectangle";

    // On a canvas scaled to twice the size the borders double with it.
    auto* scaler = canvas->gameObject().AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::UiScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 2.0f;
    items = Collect();
    // 30 canvas units at a scale of 2 are 60 pixels.
    EXPECT_EQ(items[1].borderPixels, glm::vec4(60));

    // The panel now starts 300 px from the left.
    world.GetSystem<engine::EventSystem>().PointerDown(0, {350, 100});
    items = Collect();
    EXPECT_EQ(items[1].sprite, "panel_down");
    EXPECT_FLOAT_EQ(items[1].color.r, 1.0f) << "a pressed picture replaces the darkening";
    world.GetSystem<engine::EventSystem>().PointerUp(0, {350, 100});
}

TEST_F(DesktopCanvas, TextEffectsAreScaledToTheScreen) {
    auto* text = Box("Cash", {0, 0}, {200, 50})->AddComponent<engine::Text>();
    text->text = "120";
    text->outlineWidth = 3;
    text->shadowOffset = {2, -4};
    auto* scaler = canvas->gameObject().AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::UiScaleMode::ConstantPixelSize;
    // Outline and shadow are given in canvas units, so a scale other than 1 is needed to see that
    // they are converted.
    scaler->scaleFactor = 2.0f;
    auto items = Collect();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].outlinePixels, 6.0f);
    // The offset (2, -4) doubles to (4, -8), and turning y over makes it (4, 8), so the shadow
    // still falls below the text.
    EXPECT_EQ(items[0].shadowPixels, glm::vec2(4, 8)) << "canvas y runs up, the screen's down";
}
