/*
 * Checks where elements land on a 1080 x 1920 screen, how canvas scale, rotation and moves affect
 * them, and how fill, colour tweens and group alpha behave. Elements are added with anchors,
 * pivot, size and offset, and their rectangles are compared in screen pixels as x, y, width and
 * height from the lower left. After a change of screen size or scaler setting the world is stepped
 * before results are read, because the new scale is picked up there.
 */
#include "UiTestScene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace engine::test {
namespace {

using LayoutTest = UiScene;

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceElementsOnTheScreen) {
    // On stretched anchors the size is added to the span between them: 1080 - 40 = 1040 wide,
    // which the centred pivot turns into a margin of 20 on both sides.
    RectTransform* panel = Add("Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}});
    // The panel's top right corner is (1060, 1900). The offset puts the element's own corner at
    // (1040, 1870), so its lower left is (740, 1790).
    RectTransform* cash = Add("Cash", {{1, 1}, {1, 1}, {1, 1}, {300, 80}, {-20, -30}}, &panel->gameObject());
    RectTransform* centre = Add("Start", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, -100}});
    ExpectRect(panel->ScreenRect(), {20, 20, 1040, 1880}, "stretched with a margin");
    ExpectRect(cash->ScreenRect(), {1080 - 20 - 20 - 300, 1920 - 20 - 30 - 80, 300, 80}, "top right of the panel");
    ExpectRect(centre->ScreenRect(), {440, 960 - 100 - 50, 200, 100}, "below the centre");
    EXPECT_EQ(cash->anchoredPosition(), glm::vec2(-20, -30));
}

TEST_F(LayoutTest, ScreenChangesScaleTheCanvasAndKeepTheAnchors) {
    RectTransform* cash = Add("Cash", {{1, 1}, {1, 1}, {1, 1}, {300, 80}, {-20, -30}});
    RectTransform* bar = Add("Bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {0, 10}});
    Screen::SetSize(540, 960);  // half the reference: scale 0.5
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    ExpectRect(cash->ScreenRect(), {540 - 10 - 150, 960 - 15 - 40, 150, 40});
    ExpectRect(bar->ScreenRect(), {0, 5, 540, 25});
    // Wider than the reference with the width matched: the bar still spans it.
    Screen::SetSize(2160, 1920);
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    ExpectRect(bar->ScreenRect(), {0, 20, 2160, 100});
    // At 1 the height decides the scale: 1920 / 1920 = 1, where the width gave 2160 / 1080 = 2.
    canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight = 1.0f;
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    ExpectRect(cash->ScreenRect(), {2160 - 20 - 300, 1920 - 30 - 80, 300, 80});
}

TEST_F(LayoutTest, MovesMadeThroughTheTransformAreKept) {
    RectTransform* coin = Add("Coin", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {64, 64}, {100, 100}});
    coin->transform().SetPosition({300, 400, 0});  // a coin placed at a screen point
    EXPECT_EQ(coin->anchoredPosition(), glm::vec2(300, 400));
    coin->transform().Translate({10, 0, 0});
    Screen::SetSize(2160, 3840);  // the layout changes: the move survives it, scaled
    world.Step(0.02f);
    // The anchored position stays in canvas units, while the screen position doubles with the
    // scale: 310 * 2 = 620.
    EXPECT_EQ(coin->anchoredPosition(), glm::vec2(310, 400));
    EXPECT_NEAR(coin->ScreenCenter().x, 620.0f, 1e-3f);
}

TEST_F(LayoutTest, ScreenPointsMapIntoRotatedAndScaledElements) {
    RectTransform* ring = Add("Ring", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}});
    ring->transform().SetLocalScale({2, 2, 1});
    ring->transform().SetLocalEulerAngles({0, 0, 90});
    glm::vec2 local;
    // 150 pixels up become 75 once the scale of 2 is undone, and undoing the quarter turn lays
    // them along +x.
    ASSERT_TRUE(ring->ScreenPointToLocalPoint({540, 960 + 150}, local));
    EXPECT_NEAR(local.x, 75.0f, 1e-3f);  // up the screen is +x of a ring turned a quarter
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    // In the ring's own units this is 95 along its half width of 100, so inside; the next point is
    // 60 along its half height of 50, so outside.
    EXPECT_TRUE(ring->ContainsScreenPoint({540, 960 + 190}));
    EXPECT_FALSE(ring->ContainsScreenPoint({540 + 120, 960}));
    ExpectRect(ring->ScreenRect(), {540 - 100, 960 - 200, 200, 400});
}

TEST_F(LayoutTest, FillAmountIsClampedAndTweensOnGameTime) {
    RectTransform* bar = Add("Health", {});
    auto* image = bar->GetComponent<Image>();
    image->imageType = ImageType::Filled;
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    image->SetFillAmount(-0.1f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);
    UiTweens::Fill(*image, 0.8f, 0.4f).SetEase(Ease::Linear);
    world.Run(0.2, 0.02f);
    // Half of the 0.4 seconds gives half of 0.8. One 0.02 step is worth 0.04, so the tolerance
    // allows for being a frame off.
    EXPECT_NEAR(image->fillAmount(), 0.4f, 0.05f);
    world.Run(0.3, 0.02f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.8f);
    UiTweens::Color(*image, {1, 0, 0, 1}, 1.0f);
    // The colour tween lasts a full second, so after 0.2 it would still be counted if it outlived
    // the image.
    world.Destroy(&bar->gameObject());
    world.Run(0.2, 0.02f);  // the tween dies with its image
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(LayoutTest, CanvasGroupsMultiplyTheirAlpha) {
    RectTransform* panel = Add("Panel", {});
    RectTransform* label = Add("Label", {}, &panel->gameObject(), false);
    auto* text = label->gameObject().AddComponent<Text>();
    text->color = {1, 1, 1, 0.5f};
    auto* outer = canvas->gameObject().AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    // The text's own 0.5 times the panel's 0.5 times the canvas's 0.5. Ignoring parent groups
    // below drops the canvas factor and leaves 0.25.
    EXPECT_FLOAT_EQ(text->EffectiveColor().a, 0.125f);
    panel->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(text->EffectiveColor().a, 0.25f);
}

}  // namespace
}  // namespace engine::test
