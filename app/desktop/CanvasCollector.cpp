/*
 * Turns the active canvases of a world into a flat list of draw items in screen pixels. Collect
 * brings the layouts up to date, takes the root canvases from the bottom up and walks each object
 * tree, adding an item per visible image or text. Place must set an item's box before the From
 * functions run, because they derive pixel scales from it and may shrink it to keep an aspect. The
 * order of the list is the paint order, so nothing may reorder it later.
 */
#include "app/desktop/CanvasCollector.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"

namespace app::desktop {
namespace {

// Turns from the top, clockwise, at which a radial fill starts for each origin
// (bottom, right, top, left).
constexpr float kRadialStart[4] = {0.5f, 0.25f, 0.0f, 0.75f};
// A pressed button's picture darkens a little, as the finger's feedback.
constexpr float kPressedShade = 0.78f;

// ScreenRect has its origin at the bottom, while draw items count y from the top. On a screen 600
// high, a rect at y 100 with height 50 gets min.y 450 and max.y 500.
void Place(const engine::RectTransform& rect, glm::vec2 screen, UiDraw& d) {
    engine::Rect r = rect.ScreenRect();
    d.min = {r.x, screen.y - (r.y + r.height)};
    d.max = {r.x + r.width, screen.y - r.y};
}

// Screen pixels per canvas unit of the element (world-space canvases included).
float PixelsPerUnit(const engine::RectTransform& rect, const UiDraw& d) {
    // Dividing the height on screen by the height in canvas units gives the scale: 90 pixels for
    // 30 units is 3. An element without height falls back to 1 instead of dividing by zero.
    float units = rect.rect().height;
    return units > 0.0f ? (d.max.y - d.min.y) / units : 1.0f;
}

// Picks the sprite and tint first, then the size, then the fill. The fill is set even when no
// sprite was found, so a plain rectangle can serve as a progress bar.
void FromImage(const engine::Image& image, const engine::RectTransform& rect, const engine::SpriteCatalog* sprites, UiDraw& d) {
    d.kind = UiDraw::Kind::Rect;
    d.color = image.EffectiveColor();
    std::string sprite = image.sprite;
    if (const auto* button = image.gameObject().GetComponent<engine::Button>(); button && button->isPressed()) {
        // A pressed button shows its pressed picture, or darkens a little without one.
        if (!button->pressedSprite.empty() && sprites && sprites->Find(button->pressedSprite))
            sprite = button->pressedSprite;
        else
            d.color = glm::vec4(glm::vec3(d.color) * kPressedShade, d.color.a);
    }
    if (const engine::SpriteInfo* info = sprites && !sprite.empty() ? sprites->Find(sprite) : nullptr) {
        d.sprite = info->name;
        d.spriteSize = info->size;
        const float perUnit = PixelsPerUnit(rect, d);
        // A bar (a fill along one axis) of a sliceable sprite keeps its rounded ends too.
        const bool bar = image.imageType == engine::ImageType::Filled && image.fillMethod != engine::FillMethod::Radial360;
        if ((image.imageType == engine::ImageType::Sliced || bar) && info->sliceable()) {
            d.sliced = true;
            d.borderPixels = info->border * perUnit;
            // The size is repeated as (width, height, width, height) to line up with left, bottom,
            // right, top. A left border of 12 on a sprite 48 wide becomes a share of 0.25.
            d.borderShare = info->border / glm::vec4(info->size, info->size);
            d.rasterPixels = std::max(info->size.x, info->size.y) * perUnit;
        } else {
            if (image.preserveAspect) {
                glm::vec4 fit = engine::FitPreservingAspect({d.min, d.max - d.min}, info->size);
                d.min = {fit.x, fit.y};
                d.max = d.min + glm::vec2(fit.z, fit.w);
            }
            // Sharp at the size shown: the raster covers the box on both axes.
            glm::vec2 box = d.max - d.min;
            // The larger of the two scales wins, so neither axis is stretched from too few pixels.
            // A 50 by 30 sprite in a 100 by 30 box has scales 2 and 1, and its longer side is
            // rasterised at 100.
            float scale = std::max(box.x / info->size.x, box.y / info->size.y);
            d.rasterPixels = std::max(info->size.x, info->size.y) * scale;
        }
    }
    if (image.imageType != engine::ImageType::Filled) return;
    d.fillAmount = image.fillAmount();
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal:
            d.fill = FillKind::Horizontal;
            d.fillFromEnd = image.fillOrigin == 1;
            break;
        case engine::FillMethod::Vertical:
            d.fill = FillKind::Vertical;
            d.fillFromEnd = image.fillOrigin == 1;
            break;
        case engine::FillMethod::Radial360:
            d.fill = FillKind::Radial;
            d.fillFromEnd = !image.fillClockwise;
            // The clamp keeps an out-of-range origin inside the table: 7 reads the last entry,
            // left.
            d.radialStart = kRadialStart[std::clamp(image.fillOrigin, 0, 3)];
            break;
    }
}

// A live preview: the picture its camera draws, tinted like a sprite; the
// renderer finds the texture's pixels.
void FromPreview(const engine::Image& image, const engine::RenderTexture& texture, UiDraw& d) {
    // Pressed shading and fills are not applied to previews; only the tint and the aspect fit are.
    d.kind = UiDraw::Kind::Rect;
    d.color = image.EffectiveColor();
    d.previewTexture = &texture;
    if (image.preserveAspect) {
        glm::vec4 fit = engine::FitPreservingAspect({d.min, d.max - d.min},
                                                    {static_cast<float>(texture.width), static_cast<float>(texture.height)});
        d.min = {fit.x, fit.y};
        d.max = d.min + glm::vec2(fit.z, fit.w);
    }
}

void FromText(const engine::Text& text, const engine::RectTransform& rect, UiDraw& d) {
    d.kind = UiDraw::Kind::Text;
    d.text = text.text;
    d.color = text.EffectiveColor();
    d.wrap = text.wordWrap;
    // Font sizes and effects are in canvas units.
    const float perUnit = PixelsPerUnit(rect, d);
    d.pixelSize = text.fontSize * perUnit;
    d.outlineColor = text.outlineColor;
    d.outlinePixels = std::max(0.0f, text.outlineWidth * perUnit);
    d.shadowColor = text.shadowColor;
    d.shadowPixels = glm::vec2(text.shadowOffset.x, -text.shadowOffset.y) * perUnit;  // canvas y runs up
    // The alignment values run row by row, three to a row. Value 5 gives 5 % 3 = 2, right, and 5 /
    // 3 = 1, middle.
    const int a = static_cast<int>(text.alignment);
    d.align = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    d.valign = a / 3 == 0 ? TextVerticalAlign::Top : a / 3 == 1 ? TextVerticalAlign::Middle : TextVerticalAlign::Bottom;
}

// An inactive object hides its whole subtree, while a disabled component hides only itself.
// Children are visited even when their parent has no RectTransform, so a plain grouping object
// does not cut off the elements below it.
void Walk(const engine::GameObject& object, glm::vec2 screen, const engine::SpriteCatalog* sprites, std::vector<UiDraw>& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
        for (const auto& c : object.components()) {
            if (!c->enabled()) continue;
            UiDraw d;
            if (const auto* image = dynamic_cast<const engine::Image*>(c.get())) {
                Place(*rect, screen, d);
                if (const engine::RenderTexture* preview = image->texture.Get())
                    FromPreview(*image, *preview, d);
                else
                    FromImage(*image, *rect, sprites, d);
            } else if (const auto* text = dynamic_cast<const engine::Text*>(c.get())) {
                Place(*rect, screen, d);
                FromText(*text, *rect, d);
            } else {
                continue;
            }
            // Fully transparent items and boxes without area are dropped here, after the fitting
            // that may have changed the box. The item is moved out, so it must not be read after
            // this line.
            if (d.color.a > 0.0f && d.max.x > d.min.x && d.max.y > d.min.y) out.push_back(std::move(d));
        }
    }
    for (const auto& child : object.children()) Walk(*child, screen, sprites, out);
}

}  // namespace

// Nested canvases are left out because Walk reaches them through their root; listing them too
// would draw them twice.
std::vector<engine::Canvas*> CanvasCollector::RootCanvasesBottomFirst(engine::World& world) {
    std::vector<engine::Canvas*> roots;
    auto* events = world.FindSystem<engine::EventSystem>();
    if (!events) return roots;
    for (engine::Canvas* c : events->canvases())
        if (c->isRootCanvas() && c->isActiveAndEnabled()) roots.push_back(c);
    // The reverse of the order in which the pointer looks for targets.
    std::stable_sort(roots.begin(), roots.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        const bool ao = a->renderMode == engine::RenderMode::ScreenSpaceOverlay;
        const bool bo = b->renderMode == engine::RenderMode::ScreenSpaceOverlay;
        // Overlay canvases go last whatever their sorting order: a world-space canvas with order
        // 50 still comes before an overlay with order 0. Only within the same group do the sorting
        // order and then the enable order decide.
        if (ao != bo) return bo;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder() < b->enableOrder();
    });
    return roots;
}

void CanvasCollector::Collect(engine::World& world, glm::vec2 screenSize, std::vector<UiDraw>& out) {
    auto* events = world.FindSystem<engine::EventSystem>();
    if (!events) return;
    // This has to come before the walk, which reads the rectangles that the layouts produce.
    events->UpdateLayouts();
    const auto* sprites = world.FindSystem<engine::SpriteCatalog>();
    for (engine::Canvas* canvas : RootCanvasesBottomFirst(world)) {
        if (canvas->renderMode == engine::RenderMode::WorldSpace) {
            // A panel behind the camera would land mirrored on the screen.
            engine::Camera* camera = canvas->eventCamera();
            // A world-space canvas without a camera is skipped as well. The test looks at the
            // canvas's own position only, not at its corners.
            if (!camera || camera->WorldToViewportPoint(canvas->transform().position()).z <= 0.0f) continue;
        }
        Walk(canvas->gameObject(), screenSize, sprites, out);
    }
}

}  // namespace app::desktop
