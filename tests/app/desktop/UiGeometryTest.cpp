/*
 * Feeds UiDraw items to UiGeometry and checks the triangles and batches that come out, without a
 * window or a GPU. Small builders make filled rectangles, text items and nine-slice sprites with
 * round numbers, and the helpers reduce the resulting vertices to an area, an extent or a list of
 * cut positions that can be compared with a sum done by hand. One font atlas is shared by the
 * tests; its measuring, fallback for missing characters and load failure are checked here too.
 * Vertices and batches follow the order in which items are added, so several tests depend on the
 * order of their Add calls.
 */
#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "app/desktop/FontAtlas.h"
#include "app/desktop/UiGeometry.h"

using namespace app::desktop;

namespace {

// The atlas is built on first use and lives until the program ends, so the reference handed to
// each UiGeometry stays good for the whole test.
const FontAtlas& Font() {
    static FontAtlas font(FontAtlas::kDefaultFont);
    return font;
}

// Adds up the triangles of a plain triangle list, three vertices each, as half the cross product
// of two edges. The absolute value makes winding irrelevant, and overlapping triangles count
// twice, so a fold shows up as too large an area. With i + 2 on the left, an empty list gives 0
// instead of wrapping below zero.
float Area(const std::vector<UiVertex>& v) {
    float sum = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        glm::vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return sum;
}

// The tests' constants come from this box: its area is 20000 square px and its centre is (200,
// 150).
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

// Amounts outside 0 to 1 are clamped: 1.7 fills the whole box and -1 nothing. FillKind::None
// ignores the amount, so 0.3 still covers everything.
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
        // A radial fill goes by angle, not by area: an eighth of a turn here covers 1250 / 20000 =
        // 0.0625 of the box, so the amount cannot serve as the expected share.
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
    // The two edges of this quarter run from the centre straight up and straight right, so x stays
    // at or above 200 and y at or below 150; the margin absorbs rounding.
    radial.AddFilledRect(Filled(FillKind::Radial, 0.25f));
    for (const auto& v : radial.Vertices()) {
        EXPECT_GE(v.position.x, 200.0f - 1e-3f);
        EXPECT_LE(v.position.y, 150.0f + 1e-3f);
    }
}

UiDraw TextItem(const std::string& text, TextAlign align, TextVerticalAlign valign, bool wrap = false) {
    UiDraw d;
    d.kind = UiDraw::Kind::Text;
    d.text = text;
    d.min = {0, 0};
    d.max = {400, 100};
    d.pixelSize = 32;
    d.align = align;
    d.valign = valign;
    d.wrap = wrap;
    return d;
}

// Starts inside out, so the first vertex replaces all four bounds. An empty list keeps those
// values and must not be read as a real extent.
glm::vec4 Extent(const std::vector<UiVertex>& vs) {  // min x, min y, max x, max y
    glm::vec4 e(1e9f, 1e9f, -1e9f, -1e9f);
    for (const auto& v : vs) e = {std::min(e.x, v.position.x), std::min(e.y, v.position.y), std::max(e.z, v.position.x),
                                  std::max(e.w, v.position.y)};
    return e;
}

TEST(DesktopUiGeometry, TextIsAlignedInItsBox) {
    UiGeometry right(Font()), topLeft(Font()), bottom(Font());
    right.Add(TextItem("Hello", TextAlign::Right, TextVerticalAlign::Middle));
    topLeft.Add(TextItem("Hello", TextAlign::Left, TextVerticalAlign::Top));
    bottom.Add(TextItem("Hello", TextAlign::Center, TextVerticalAlign::Bottom));
    // Each letter is one quad of two triangles, six vertices. The textured value tells the sources
    // apart: 1 for font glyphs here, 2 for sprites and previews in the tests below.
    ASSERT_EQ(right.Vertices().size(), 5u * 6u);
    for (const auto& v : right.Vertices()) EXPECT_EQ(v.textured, 1.0f);
    glm::vec4 r = Extent(right.Vertices()), tl = Extent(topLeft.Vertices()), b = Extent(bottom.Vertices());
    // The bounds are those of the glyph quads, which need not touch the edge of the space the text
    // is laid out in; hence the margin of a few pixels.
    EXPECT_NEAR(r.z, 400.0f, 4.0f);
    EXPECT_NEAR((r.y + r.w) / 2, 50.0f, 8.0f);
    EXPECT_NEAR(tl.x, 0.0f, 4.0f);
    EXPECT_LT(tl.y, 12.0f);
    EXPECT_GT(b.w, 85.0f);
    EXPECT_NEAR((b.x + b.z) / 2, 200.0f, 4.0f);
}

TEST(DesktopUiGeometry, WrapsBetweenWordsToFitTheWidth) {
    UiGeometry g(Font());
    std::string wrapped = g.Wrap("Feed the dinosaurs before they fall asleep", 32, 200);
    EXPECT_NE(wrapped.find('\n'), std::string::npos);
    size_t start = 0;
    // Using <= lets the last line be measured even when it is empty: at start == size, find gives
    // npos, min turns that into size, and the next start lies past the end.
    while (start <= wrapped.size()) {
        size_t end = std::min(wrapped.find('\n', start), wrapped.size());
        EXPECT_LE(Font().Measure(wrapped.substr(start, end - start), 32).x, 200.0f) << wrapped;
        start = end + 1;
    }
    // A word wider than the limit is neither split nor given a line break in front, so Wrap can
    // return a line that is too wide.
    EXPECT_EQ(g.Wrap("Supercalifragilistic", 32, 50), "Supercalifragilistic") << "a long word keeps its line";
    EXPECT_EQ(g.Wrap("a\nb", 32, 1000), "a\nb");
}

TEST(DesktopUiGeometry, RadialFillStartsAtItsOrigin) {
    // A quarter from the bottom, clockwise on screen, covers the bottom-left part.
    UiDraw d = Filled(FillKind::Radial, 0.25f);
    // Half a turn from the top puts the start at the bottom. The quarter then covers x 100 to 200
    // and y 150 to 200, which is 5000 of the 20000 square px.
    d.radialStart = 0.5f;
    UiGeometry g(Font());
    g.AddFilledRect(d);
    EXPECT_NEAR(Area(g.Vertices()) / 20000.0f, 0.25f, 1e-3f);
    for (const auto& v : g.Vertices()) {
        EXPECT_LE(v.position.x, 200.0f + 1e-3f);
        EXPECT_GE(v.position.y, 150.0f - 1e-3f);
    }
}

// A 96 x 96 sprite with 30-unit borders, drawn where borders are 30 px.
UiDraw Sliced(glm::vec2 min, glm::vec2 max) {
    // The border is given twice: 30 px on screen, and 30 / 96 = 0.3125 of the sprite for sampling.
    // The sprite takes up just half of its page each way, so a border in page coordinates is 0.5 *
    // 0.3125 = 0.15625; a share taken of the whole page would give a different number.
    UiDraw d;
    d.min = min;
    d.max = max;
    d.sprite = "panel";
    d.sliced = true;
    d.spriteSize = {96, 96};
    d.borderPixels = {30, 30, 30, 30};
    d.borderShare = glm::vec4(30.0f / 96.0f);
    d.page = 0;
    d.uvMin = {0.0f, 0.0f};
    d.uvMax = {0.5f, 0.5f};
    return d;
}

// The nine cells' corners: distinct x and y positions of the quads.
std::vector<float> Cuts(const std::vector<UiVertex>& v, bool x) {
    std::vector<float> out;
    for (const auto& vertex : v) {
        float value = x ? vertex.position.x : vertex.position.y;
        // Adjoining cells repeat their common edge, so values within 0.001 count as one cut. The
        // list is sorted afterwards, which makes xs[1] - xs[0] the width of the left column.
        if (std::none_of(out.begin(), out.end(), [&](float o) { return std::abs(o - value) < 1e-3f; })) out.push_back(value);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(DesktopUiGeometry, ASlicedSpriteKeepsItsCornersAtEverySize) {
    for (glm::vec2 size : {glm::vec2(100, 80), glm::vec2(400, 300)}) {
        UiGeometry g(Font());
        g.Add(Sliced({10, 10}, glm::vec2(10, 10) + size));
        // Three columns by three rows, each cell a quad of six vertices. At 100 x 80 the middle
        // cell is 40 x 20, since the borders take 60 px each way.
        ASSERT_EQ(g.Vertices().size(), 9u * 6u);
        auto xs = Cuts(g.Vertices(), true), ys = Cuts(g.Vertices(), false);
        ASSERT_EQ(xs.size(), 4u);
        EXPECT_FLOAT_EQ(xs[1] - xs[0], 30.0f);
        EXPECT_FLOAT_EQ(xs[3] - xs[2], 30.0f);
        EXPECT_FLOAT_EQ(ys[1] - ys[0], 30.0f);
        // The corner cell samples the sprite's corner, whatever the box's size.
        const UiVertex& first = g.Vertices()[0];
        EXPECT_EQ(first.textured, 2.0f);
        EXPECT_EQ(first.uv, glm::vec2(0, 0));
        // The third vertex lies on the corner cell's right edge, so its u is where the border ends
        // in the page: 0.15625. This relies on the order in which a quad's vertices are emitted.
        EXPECT_FLOAT_EQ(g.Vertices()[2].uv.x, 0.5f * 30.0f / 96.0f);
        ASSERT_EQ(g.Batches().size(), 1u);
        EXPECT_EQ(g.Batches()[0].page, 0);
    }
    // Narrower than both borders: they shrink to share the width, nothing folds over.
    UiGeometry narrow(Font());
    // The borders want 30 + 30 = 60 px of a 40 px width. Unshrunk, the columns would cross, and
    // the area below would exceed 8000 because Area counts overlaps twice.
    narrow.Add(Sliced({0, 0}, {40, 200}));
    auto xs = Cuts(narrow.Vertices(), true);
    EXPECT_FLOAT_EQ(xs.front(), 0.0f);
    EXPECT_FLOAT_EQ(xs.back(), 40.0f);
    for (size_t i = 0; i + 2 < narrow.Vertices().size(); i += 3)
        for (int k = 0; k < 3; ++k) EXPECT_LE(narrow.Vertices()[i + k].position.x, 40.0f);
    EXPECT_NEAR(Area(narrow.Vertices()), 40.0f * 200.0f, 0.5f);
}

TEST(DesktopUiGeometry, ASlicedBarFillsWithoutSquashingItsEnds) {
    UiDraw d = Sliced({0, 0}, {400, 60});
    d.fill = FillKind::Horizontal;
    d.fillAmount = 0.25f;
    UiGeometry g(Font());
    g.Add(d);
    auto xs = Cuts(g.Vertices(), true);
    // The fill shortens the box to 400 * 0.25 = 100 px and the left border keeps its 30, leaving
    // 70 px for the middle column.
    EXPECT_FLOAT_EQ(xs.back(), 100.0f) << "a quarter of the bar";
    EXPECT_FLOAT_EQ(xs[1], 30.0f) << "the left end keeps its size";
    EXPECT_NEAR(Area(g.Vertices()), 100.0f * 60.0f, 0.5f);
    // The cut edge samples the middle of the picture, not its right end.
    float maxU = 0.0f;
    for (const auto& v : g.Vertices()) maxU = std::max(maxU, v.uv.x);
    // The right border begins at u = 0.5 - 0.15625 = 0.34375; a larger u would mean that the right
    // end had been squeezed into the shortened bar.
    EXPECT_LT(maxU, 0.5f - 0.5f * 30.0f / 96.0f + 1e-4f);
    // From the top down, a vertical bar.
    d.fill = FillKind::Vertical;
    // A vertical fill normally grows from the bottom, so fillFromEnd makes it hang from the top:
    // half of 60 px ends at y 30.
    d.fillFromEnd = true;
    d.fillAmount = 0.5f;
    UiGeometry v(Font());
    v.Add(d);
    EXPECT_FLOAT_EQ(Cuts(v.Vertices(), false).back(), 30.0f);
    // Empty: nothing at all.
    d.fillAmount = 0.0f;
    UiGeometry empty(Font());
    empty.Add(d);
    EXPECT_TRUE(empty.Vertices().empty());
}

TEST(DesktopUiGeometry, AFilledSpriteShowsTheMatchingPartOfThePicture) {
    UiDraw d = Filled(FillKind::Horizontal, 0.5f);
    d.sprite = "bar";
    d.page = 1;
    d.uvMin = {0.25f, 0.5f};
    d.uvMax = {0.75f, 1.0f};
    UiGeometry g(Font());
    g.Add(d);
    float maxU = 0.0f;
    for (const auto& v : g.Vertices()) {
        EXPECT_EQ(v.textured, 2.0f);
        maxU = std::max(maxU, v.uv.x);
        EXPECT_GE(v.uv.y, 0.5f);
    }
    // The region spans u 0.25 to 0.75, so half of it ends at 0.25 + 0.25 = 0.5.
    EXPECT_FLOAT_EQ(maxU, 0.5f) << "half the bar shows half the picture";
    // Sprites on other pages, text and plain rectangles batch as they must.
    d.page = 2;
    g.Add(d);
    UiDraw plain = Filled(FillKind::None, 1.0f);
    g.Add(plain);
    d.page = 2;
    g.Add(d);
    // Four items make two batches: the plain rectangle samples no page and joins the page 2 batch
    // before it, so the last sprite can continue that batch too. Were the plain one to break it,
    // there would be four.
    ASSERT_EQ(g.Batches().size(), 2u);
    EXPECT_EQ(g.Batches()[0].page, 1);
    EXPECT_EQ(g.Batches()[1].page, 2);
    EXPECT_EQ(g.Batches()[0].count + g.Batches()[1].count, g.Vertices().size());
}

TEST(DesktopUiGeometry, OutlineAndShadowDrawUnderTheText) {
    UiDraw d = TextItem("Hi", TextAlign::Center, TextVerticalAlign::Middle);
    UiGeometry plain(Font());
    plain.Add(d);
    d.outlinePixels = 3.0f;
    d.outlineColor = {0, 0, 0, 1};
    d.shadowPixels = {0.0f, 6.0f};
    d.shadowColor = {0, 0, 0, 0.5f};
    UiGeometry effects(Font());
    effects.Add(d);
    const size_t glyphs = plain.Vertices().size();
    // One shadow copy, eight outline copies and the text itself: two letters make 12 vertices, so
    // 120 in all. Later vertices paint over earlier ones, which is why the text has to come last.
    ASSERT_EQ(effects.Vertices().size(), glyphs * (1 + 8 + 1));
    // The shadow first, 6 px lower, then the rim, then the text on top in its own colour.
    EXPECT_FLOAT_EQ(effects.Vertices()[0].position.y, plain.Vertices()[0].position.y + 6.0f);
    EXPECT_FLOAT_EQ(effects.Vertices()[0].color.a, 0.5f);
    const glm::vec4 e = Extent(effects.Vertices()), p = Extent(plain.Vertices());
    // The shadow moves only in y, so the 3 px of extra width on each side come from the outline
    // alone.
    EXPECT_NEAR(e.x, p.x - 3.0f, 0.01f);
    EXPECT_NEAR(e.z, p.z + 3.0f, 0.01f);
    for (size_t i = effects.Vertices().size() - glyphs; i < effects.Vertices().size(); ++i)
        EXPECT_EQ(effects.Vertices()[i].color, d.color);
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
    // Neither byte forms a character: 0xff is never valid in UTF-8 and 0xc3 lacks the byte that
    // should follow. Each yields one glyph of its own.
    EXPECT_EQ(f.Layout("\xff\xc3", 20).size(), 2u);
    EXPECT_EQ(f.Layout("\xc3\xa9", 20).size(), 1u) << "e acute is in the atlas";
}

TEST(DesktopFontAtlas, MissingFontNamesTheFile) {
    try {
        FontAtlas f("/no/such/font.ttf");
        // Reached when the constructor does not throw. An exception of another type passes the
        // catch below and fails the test as well.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/no/such/font.ttf"), std::string::npos);
    }
}

// A preview's texture is a picture of its own: its own batch, sampled over
// the whole box with the rows turned, and plain items and text join it.
TEST(DesktopUiGeometry, APreviewTextureGetsABatchOfItsOwn) {
    UiGeometry g(Font());
    UiDraw sprite = Filled(FillKind::None, 1.0f);
    sprite.sprite = "panel";
    sprite.page = 0;
    g.Add(sprite);
    UiDraw preview = Filled(FillKind::None, 1.0f);
    preview.texture = 7;
    // v runs from 1 at the top to 0 at the bottom because GL counts texture rows from the bottom
    // up.
    preview.uvMin = {0.0f, 1.0f};
    preview.uvMax = {1.0f, 0.0f};
    const size_t first = g.Vertices().size();
    g.Add(preview);
    g.Add(Filled(FillKind::Horizontal, 0.5f));  // plain
    UiDraw other = preview;
    other.texture = 8;
    g.Add(other);

    ASSERT_EQ(g.Batches().size(), 3u);
    EXPECT_EQ(g.Batches()[0].page, 0);
    EXPECT_EQ(g.Batches()[0].texture, 0u);
    EXPECT_EQ(g.Batches()[1].texture, 7u);
    EXPECT_EQ(g.Batches()[1].page, -1);
    EXPECT_EQ(g.Batches()[2].texture, 8u);
    // Six vertices for the preview and six for the plain bar, which needs no texture and so stays
    // in that batch. Texture 8 then has to open a new one.
    EXPECT_EQ(g.Batches()[1].count, 12u) << "the preview and the plain bar after it";
    for (size_t i = first; i < first + 6; ++i) {
        const UiVertex& v = g.Vertices()[i];
        EXPECT_EQ(v.textured, 2.0f);
        // The box's top edge (y 100) shows the texture's top row (v 1).
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y == 100.0f ? 1.0f : 0.0f) << v.position.y;
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x == 100.0f ? 0.0f : 1.0f) << v.position.x;
    }
}
