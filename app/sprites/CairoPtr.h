#pragma once
// Owning pointers for cairo's surfaces and drawing contexts, and the last
// step of every contact sheet.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace app::sprites {

struct SurfaceFree {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using CairoPtr = std::unique_ptr<cairo_t, CairoFree>;

// Writes a finished contact sheet to png (making its folder) and lets both go.
// The labels' font is cached by cairo and fontconfig for the life of the
// process; a sheet is drawn once, so the caches go with it. Throws
// std::runtime_error naming the file when it cannot be written.
inline void WriteSheet(SurfacePtr sheet, CairoPtr cr, const std::filesystem::path& png) {
    cairo_surface_flush(sheet.get());
    std::error_code ec;
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
    const bool written = cairo_surface_write_to_png(sheet.get(), png.c_str()) == CAIRO_STATUS_SUCCESS;
    cr.reset();
    sheet.reset();
    cairo_debug_reset_static_data();
    FcFini();
    if (!written) throw std::runtime_error("cannot write " + png.string());
}

}  // namespace app::sprites
