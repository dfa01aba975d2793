#include "app/sprites/ContactSheet.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/sprites/CairoPtr.h"
#include "app/sprites/SvgRasterizer.h"

namespace app::sprites {
namespace {


constexpr int kLabel = 30;  // room under the picture for the name

void Checkerboard(cairo_t* cr, double x, double y, double size) {
    const double tile = 16.0;
    for (int j = 0; j * tile < size; ++j)
        for (int i = 0; i * tile < size; ++i) {
            double shade = (i + j) % 2 ? 0.80 : 0.92;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, x + i * tile, y + j * tile, std::min(tile, size - i * tile), std::min(tile, size - j * tile));
            cairo_fill(cr);
        }
}

}  // namespace

size_t ContactSheet::Write(const engine::SpriteCatalog& catalog, const std::filesystem::path& png) {
    const auto& all = catalog.all();
    const int count = static_cast<int>(all.size());
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    const int width = kColumns * kCell, height = rows * (kCell + kLabel);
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
        Checkerboard(cr.get(), boxX, boxY, kPicture);
        // The sprite at its own aspect, as large as the box allows.
        glm::vec4 fit = engine::FitPreservingAspect({0, 0, kPicture, kPicture}, info.size);
        const int w = std::max(1, static_cast<int>(fit.z + 0.5f)), h = std::max(1, static_cast<int>(fit.w + 0.5f));
        Raster raster = SvgRasterizer::Render(info.file, w, h);
        SurfacePtr picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        cairo_surface_flush(picture.get());
        unsigned char* data = cairo_image_surface_get_data(picture.get());
        const int stride = cairo_image_surface_get_stride(picture.get());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* px = raster.At(x, y);
                reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride)[x] =
                    uint32_t(px[3]) << 24 | uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
            }
        cairo_surface_mark_dirty(picture.get());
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
        cairo_text_extents_t ext;
        cairo_text_extents(cr.get(), name.c_str(), &ext);
        cairo_set_source_rgb(cr.get(), 0.18, 0.16, 0.2);
        cairo_move_to(cr.get(), cellX + (kCell - ext.width) / 2.0 - ext.x_bearing, cellY + kCell + 8);
        cairo_show_text(cr.get(), name.c_str());
    }
    cairo_surface_flush(sheet.get());
    std::error_code ec;
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
    const bool written = cairo_surface_write_to_png(sheet.get(), png.c_str()) == CAIRO_STATUS_SUCCESS;
    // The labels' font is cached by cairo and fontconfig for the life of the
    // process; the sheet is drawn once, so the caches go with it.
    cr.reset();
    sheet.reset();
    cairo_debug_reset_static_data();
    FcFini();
    if (!written) throw std::runtime_error("cannot write " + png.string());
    return all.size();
}

}  // namespace app::sprites
