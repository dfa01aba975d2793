#include "app/sprites/ContactSheet.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/sprites/CairoPtr.h"
#include "app/sprites/SvgRasterizer.h"

namespace app::sprites {
namespace {


constexpr int kLabel = 30;  // room under the picture for the name

// Tiles on the right and bottom edges are cut with std::min so the board ends exactly at the box.
// A box 67.2 high gets four full rows of 16 and a fifth of 3.2.
void Checkerboard(cairo_t* cr, double x, double y, double width, double height) {
    const double tile = 16.0;
    for (int j = 0; j * tile < height; ++j)
        for (int i = 0; i * tile < width; ++i) {
            double shade = (i + j) % 2 ? 0.80 : 0.92;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, x + i * tile, y + j * tile, std::min(tile, width - i * tile), std::min(tile, height - j * tile));
            cairo_fill(cr);
        }
}

// The raster as a cairo picture (both premultiplied).
SurfacePtr ToSurface(const Raster& raster) {
    SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, raster.width, raster.height));
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
    // without the latter it may go on using stale contents.
    cairo_surface_flush(picture.get());
    unsigned char* data = cairo_image_surface_get_data(picture.get());
    const int stride = cairo_image_surface_get_stride(picture.get());
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) {
            const uint8_t* px = raster.At(x, y);
            // The raster holds bytes in the order R, G, B, A, while cairo wants one 0xAARRGGBB
            // word. Building it with shifts works on either byte order: 10, 20, 30, 255 becomes
            // 0xFF0A141E.
            reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride)[x] =
                uint32_t(px[3]) << 24 | uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
        }
    cairo_surface_mark_dirty(picture.get());
    return picture;
}

// A sliced sprite stretched over a box as the game draws it: corners at their
// own size, edges stretched one way, the middle both.
void DrawSliced(cairo_t* cr, const engine::SpriteInfo& info, double x, double y, double w, double h) {
    Raster raster = SvgRasterizer::Render(info.file, static_cast<int>(info.size.x + 0.5f), static_cast<int>(info.size.y + 0.5f));
    SurfacePtr picture = ToSurface(raster);
    const glm::vec4 b = info.border;  // left, bottom, right, top
    // Cut lines in the sprite (sx, sy) and in the box (dx, dy). Rows run downwards, so the top
    // border b.w comes first and the bottom b.y last. A sprite 100 wide with borders of 20, drawn
    // 656 wide, has source columns 20, 60, 20 and target columns 20, 616, 20.
    const double sx[4] = {0, b.x, info.size.x - b.z, info.size.x}, sy[4] = {0, b.w, info.size.y - b.y, info.size.y};
    const double dx[4] = {x, x + b.x, x + w - b.z, x + w}, dy[4] = {y, y + b.w, y + h - b.y, y + h};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const double sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            const double dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
            // A zero border leaves an empty strip, and a box smaller than its borders a negative
            // middle; skipping both also keeps the scale below from dividing by zero.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            // Clips only ever shrink, so each patch needs its own save and restore; otherwise the
            // next patch would be cut down to nothing.
            cairo_save(cr);
            cairo_rectangle(cr, dx[col], dy[row], dw, dh);
            cairo_clip(cr);
            cairo_translate(cr, dx[col], dy[row]);
            cairo_scale(cr, dw / sw, dh / sh);
            // The offset is in sprite pixels because the scale is already set: it puts the patch's
            // own top left corner at the origin.
            cairo_set_source_surface(cr, picture.get(), -sx[col], -sy[row]);
            // Filtering at the picture's outer edge repeats the last pixel instead of blending
            // with transparency.
            cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
}

// Centres the visible ink, not the pen position: with width 60, bearing 2 and centre 88 the pen
// starts at 56 and the ink covers 58 to 118. The font must already be set on the context.
void Label(cairo_t* cr, const std::string& text, double centreX, double baseline) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_set_source_rgb(cr, 0.18, 0.16, 0.2);
    cairo_move_to(cr, centreX - ext.width / 2.0 - ext.x_bearing, baseline);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

size_t ContactSheet::Write(const engine::SpriteCatalog& catalog, const std::filesystem::path& png) {
    const auto& all = catalog.all();
    const int count = static_cast<int>(all.size());
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    const int sliced = static_cast<int>(std::count_if(all.begin(), all.end(), [](const auto& e) { return e.second.sliceable(); }));
    const int width = kColumns * kCell, height = rows * (kCell + kLabel) + (sliced + 1) / 2 * (kSlicedRow + kLabel);
    SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    CairoPtr cr(cairo_create(sheet.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 13.0);

    int index = 0;
    for (const auto& [name, info] : all) {
        const int col = index % kColumns, row = index / kColumns;
        ++index;
        const double cellX = col * kCell, cellY = row * (kCell + kLabel);
        const double boxX = cellX + (kCell - kPicture) / 2.0, boxY = cellY + (kCell - kPicture) / 2.0;
        Checkerboard(cr.get(), boxX, boxY, kPicture, kPicture);
        // The sprite at its own aspect, as large as the box allows.
        glm::vec4 fit = engine::FitPreservingAspect({0, 0, kPicture, kPicture}, info.size);
        const int w = std::max(1, static_cast<int>(fit.z + 0.5f)), h = std::max(1, static_cast<int>(fit.w + 0.5f));
        SurfacePtr picture = ToSurface(SvgRasterizer::Render(info.file, w, h));
        cairo_set_source_surface(cr.get(), picture.get(), boxX + fit.x, boxY + fit.y);
        cairo_paint(cr.get());
        // Sliced sprites show where their borders cut.
        if (info.sliceable()) {
            const double sx = fit.z / info.size.x, sy = fit.w / info.size.y;
            cairo_set_source_rgba(cr.get(), 0.9, 0.1, 0.6, 0.8);
            cairo_set_line_width(cr.get(), 1.0);
            const double x0 = boxX + fit.x, y0 = boxY + fit.y;
            for (double x : {x0 + info.border.x * sx, x0 + fit.z - info.border.z * sx}) {
                cairo_move_to(cr.get(), x, y0);
                cairo_line_to(cr.get(), x, y0 + fit.w);
            }
            for (double y : {y0 + info.border.w * sy, y0 + fit.w - info.border.y * sy}) {
                cairo_move_to(cr.get(), x0, y);
                cairo_line_to(cr.get(), x0 + fit.z, y);
            }
            cairo_stroke(cr.get());
        }
        Label(cr.get(), name, cellX + kCell / 2.0, cellY + kCell + 8);
    }
    // Under the grid, each sliced sprite stretched wide, two to a row.
    int slicedIndex = 0;
    for (const auto& [name, info] : all) {
        if (!info.sliceable()) continue;
        const int col = slicedIndex % 2, row = slicedIndex / 2;
        ++slicedIndex;
        const double cellX = col * kColumns / 2 * kCell, cellY = rows * (kCell + kLabel) + row * (kSlicedRow + kLabel);
        // Wide, and a little taller than drawn, so both stretches show.
        const double w = kColumns / 2 * kCell - 48.0, h = std::min<double>(kSlicedRow - 24.0, std::max<double>(info.size.y * 1.4, 48.0));
        const double x = cellX + 24.0, y = cellY + (kSlicedRow - h) / 2.0;
        Checkerboard(cr.get(), x, y, w, h);
        DrawSliced(cr.get(), info, x, y, w, h);
        Label(cr.get(), name + " sliced, " + std::to_string(static_cast<int>(w)) + " x " + std::to_string(static_cast<int>(h)),
              cellX + kColumns / 2 * kCell / 2.0, cellY + kSlicedRow + 8);
    }
    WriteSheet(std::move(sheet), std::move(cr), png);
    return all.size();
}

}  // namespace app::sprites
