/*
 * Loads an SVG with librsvg, draws it onto a cairo image surface and copies the pixels out as RGBA
 * bytes. Render throws on a bad size, a failed load, a failed allocation or a failed draw, so a
 * Raster it returns has all its width * height * 4 bytes. Unpremultiplied is a separate step on a
 * finished raster.
 */
#include "app/sprites/SvgRasterizer.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/sprites/CairoPtr.h"

namespace app::sprites {
namespace {

// RsvgHandle is a GObject, so it is released by dropping its reference, not with delete.
struct HandleFree {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

// The biggest picture a sprite is drawn at; larger asks are a fault upstream.
constexpr int kMaxSide = 4096;

}  // namespace

Raster SvgRasterizer::Render(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        throw std::runtime_error(file.string() + ": cannot draw a sprite at " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, HandleFree> handle(rsvg_handle_new_from_file(file.c_str(), &error));
    if (!handle) {
        // The GError belongs to the caller: its message is copied before the error is freed, then
        // the copy goes into the exception.
        std::string why = error ? error->message : "unknown error";
        if (error) g_error_free(error);
        throw std::runtime_error(file.string() + ": cannot read the SVG: " + why);
    }
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(file.string() + ": no memory for a " + std::to_string(width) + " x " +
                                 std::to_string(height) + " picture");
    {
        // The inner scope destroys the drawing context before the pixels are read.
        CairoPtr cr(cairo_create(surface.get()));
        RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
            std::string why = error ? error->message : "unknown error";
            if (error) g_error_free(error);
            throw std::runtime_error(file.string() + ": cannot draw the SVG: " + why);
        }
    }
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied 0xAARRGGBB words in the machine's byte order.
    Raster out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by cairo's stride, which may be longer than width * 4, while the output
        // is packed tight.
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        uint8_t* dst = &out.rgba[static_cast<size_t>(y) * static_cast<size_t>(width) * 4];
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            // The word 0x80402010 comes out as the bytes 40, 20, 10, 80 in hex, alpha last.
            dst[x * 4 + 0] = static_cast<uint8_t>(p >> 16);
            dst[x * 4 + 1] = static_cast<uint8_t>(p >> 8);
            dst[x * 4 + 2] = static_cast<uint8_t>(p);
            dst[x * 4 + 3] = static_cast<uint8_t>(p >> 24);
        }
    }
    return out;
}

Raster SvgRasterizer::Unpremultiplied(Raster raster) {
    for (size_t i = 0; i + 3 < raster.rgba.size(); i += 4) {
        unsigned a = raster.rgba[i + 3];
        // Opaque pixels are already straight, and alpha 0 would divide by zero.
        if (a == 0 || a == 255) continue;
        // Adding a / 2 rounds to the nearest value: 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128. The cap at 255 covers a channel larger than its alpha, which would otherwise wrap
        // in the cast.
        for (int c = 0; c < 3; ++c) raster.rgba[i + c] = static_cast<uint8_t>(std::min(255u, (raster.rgba[i + c] * 255u + a / 2) / a));
    }
    return raster;
}

}  // namespace app::sprites
