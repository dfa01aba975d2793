#include <stdexcept>

#include <gtest/gtest.h>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/UiGeometry.h"

using namespace app::desktop;

namespace {

const FontAtlas& Font() {
    static FontAtlas font(FontAtlas::kDefaultFont);
    return font;
}

float Area(const std::vector<UiVertex>& v) {
    float sum = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        glm::vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

UiDraw Filled(FillKind kind, float amount, bool fromEnd = false) {
    UiDraw d;
    d.min = {100, 100};
    d.max = {300, 200};  // 200 x 100
    d.fill = kind;
    d.fillAmount = amount;
    d.fillFromEnd = fromEnd;
    return d;
}

}  // namespace

TEST(DesktopUiGeometry, FillsCoverTheirShareOfTheRectangle) {
    struct Case {
        FillKind kind;
        float amount;
        float share;
    } cases[] = {{FillKind::None, 0.3f, 1.0f},        {FillKind::Horizontal, 0.25f, 0.25f},
                 {FillKind::Vertical, 0.6f, 0.6f},     {FillKind::Radial, 0.5f, 0.5f},
                 {FillKind::Radial, 1.0f, 1.0f},       {FillKind::Radial, 0.125f, 0.0f},  // checked below
                 {FillKind::Horizontal, 1.7f, 1.0f},   {FillKind::Vertical, -1.0f, 0.0f}};
    for (const auto& c : cases) {
        UiGeometry g(Font());
        g.AddFilledRect(Filled(c.kind, c.amount));
        float share = Area(g.Vertices()) / 20000.0f;
        if (c.kind == FillKind::Radial && c.amount == 0.125f) {
            // An eighth of a turn from the top of a 200 x 100 rectangle ends on
            // the top edge 50 px right of the middle: a right triangle 50 x 50.
            EXPECT_NEAR(share, (0.5f * 50.0f * 50.0f) / 20000.0f, 1e-3f);
        } else {
            EXPECT_NEAR(share, c.share, 1e-3f) << int(c.kind) << " " << c.amount;
        }
    }
}

TEST(DesktopUiGeometry, FillDirections) {
    UiGeometry left(Font()), right(Font()), bottom(Font());
    left.AddFilledRect(Filled(FillKind::Horizontal, 0.5f));
    right.AddFilledRect(Filled(FillKind::Horizontal, 0.5f, true));
    bottom.AddFilledRect(Filled(FillKind::Vertical, 0.5f));
    for (const auto& v : left.Vertices()) EXPECT_LE(v.position.x, 200.0f);
    for (const auto& v : right.Vertices()) EXPECT_GE(v.position.x, 200.0f);
    // Screen y grows downwards: filling from the bottom keeps the larger ys.
    for (const auto& v : bottom.Vertices()) EXPECT_GE(v.position.y, 150.0f);
    // A clockwise quarter from the top covers the top-right part.
    UiGeometry radial(Font());
    radial.AddFilledRect(Filled(FillKind::Radial, 0.25f));
    for (const auto& v : radial.Vertices()) {
        EXPECT_GE(v.position.x, 200.0f - 1e-3f);
        EXPECT_LE(v.position.y, 150.0f + 1e-3f);
    }
}

TEST(DesktopUiGeometry, TextIsAlignedInItsBox) {
    UiGeometry g(Font());
    g.AddText("Hello", {0, 0}, {400, 100}, 32, TextAlign::Right, glm::vec4(1));
    ASSERT_EQ(g.Vertices().size(), 5u * 6u);
    float maxX = 0, minY = 1e9f, maxY = 0;
    for (const auto& v : g.Vertices()) {
        EXPECT_EQ(v.textured, 1.0f);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    EXPECT_NEAR(maxX, 400.0f, 4.0f);
    EXPECT_NEAR((minY + maxY) / 2, 50.0f, 8.0f);
}

TEST(DesktopFontAtlas, MeasuresLinesAndFallsBack) {
    const FontAtlas& f = Font();
    EXPECT_GT(f.Measure("AB", 20).x, f.Measure("A", 20).x);
    EXPECT_NEAR(f.Measure("A", 40).x, 2 * f.Measure("A", 20).x, 0.01f);
    EXPECT_NEAR(f.Measure("A\nB", 20).y, 2 * f.LineHeight(20), 0.01f);
    EXPECT_EQ(f.Layout("A B", 20).size(), 2u) << "a space draws nothing";
    // A character the atlas lacks shows as '?', and malformed UTF-8 does not crash.
    EXPECT_EQ(f.Layout("\xe4\xb8\xad", 20).size(), 1u);
    EXPECT_NEAR(f.Measure("\xe4\xb8\xad", 20).x, f.Measure("?", 20).x, 0.01f);
    EXPECT_EQ(f.Layout("\xff\xc3", 20).size(), 2u);
    EXPECT_EQ(f.Layout("\xc3\xa9", 20).size(), 1u) << "e acute is in the atlas";
}

TEST(DesktopFontAtlas, MissingFontNamesTheFile) {
    try {
        FontAtlas f("/no/such/font.ttf");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos);
    }
}
