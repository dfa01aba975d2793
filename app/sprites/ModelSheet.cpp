#include "app/sprites/ModelSheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/meshes/ModelLibrary.h"
#include "app/meshes/ModelPortrait.h"
#include "app/sprites/CairoPtr.h"

namespace app::sprites {
namespace {

constexpr int kLabel = 26;

SurfacePtr ToSurface(const meshes::Portrait& picture) {
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* px = &picture.rgba[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4];
            // Drawn pixels are opaque, the rest clear: premultiplied either way.
            reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride)[x] =
                px[3] ? (0xFFu << 24 | uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2]) : 0u;
        }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

}  // namespace

size_t ModelSheet::Write(const std::filesystem::path& png) {
    const auto& all = meshes::ModelLibrary::All();
    const int count = static_cast<int>(all.size());
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);
    SurfacePtr sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kColumns * kCell, rows * (kCell + kLabel)));
    CairoPtr cr(cairo_create(sheet.get()));
    cairo_set_source_rgb(cr.get(), 0.93, 0.96, 0.98);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 13.0);
    int index = 0;
    for (const auto& info : all) {
        const int col = index % kColumns, row = index / kColumns;
        ++index;
        const double x = col * kCell, y = row * (kCell + kLabel);
        // A ground disc under each model, as it stands in the park.
        cairo_set_source_rgb(cr.get(), 0.84, 0.9, 0.8);
        cairo_arc(cr.get(), x + kCell / 2.0, y + kCell * 0.78, kCell * 0.4, 0, 6.2832);
        cairo_fill(cr.get());
        SurfacePtr picture = ToSurface(meshes::ModelPortrait::Draw(info.build(), info.drawnScale, kPicture));
        cairo_set_source_surface(cr.get(), picture.get(), x + (kCell - kPicture) / 2.0, y + (kCell - kPicture) / 2.0);
        cairo_paint(cr.get());
        cairo_text_extents_t ext;
        cairo_text_extents(cr.get(), info.name.c_str(), &ext);
        cairo_set_source_rgb(cr.get(), 0.18, 0.16, 0.2);
        cairo_move_to(cr.get(), x + kCell / 2.0 - ext.width / 2.0 - ext.x_bearing, y + kCell + 16);
        cairo_show_text(cr.get(), info.name.c_str());
    }
    WriteSheet(std::move(sheet), std::move(cr), png);
    return all.size();
}

}  // namespace app::sprites
