// The browser's sprite pictures. librsvg is not built for the page, so
// scripts/web draws every SVG sprite ahead into a PNG beside it (the longer
// side SAURPARK_WEB_SPRITE_PIXELS, see app/CMakeLists.txt), and a sprite is scaled from
// that picture to the size the atlas asks for. The desktop draws the SVG itself.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize2.h>

#include <stdexcept>
#include <string>

#include "app/desktop/Screenshot.h"
#include "app/sprites/SvgRasterizer.h"

namespace app::sprites {

Raster SvgRasterizer::Render(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        throw std::runtime_error(file.string() + ": cannot draw a sprite at " + std::to_string(width) + " x " +
                                 std::to_string(height) + " pixels");
    std::filesystem::path png = file;
    png.replace_extension(".png");
    desktop::Image drawn = desktop::Screenshot::ReadPng(png);
    // Scaled with premultiplied colours, as the atlas keeps them, so
    // see-through edges do not darken.
    for (size_t i = 0; i + 3 < drawn.rgba.size(); i += 4) {
        const unsigned a = drawn.rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) drawn.rgba[i + c] = static_cast<uint8_t>((drawn.rgba[i + c] * a + 127u) / 255u);
    }
    Raster out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!stbir_resize_uint8_linear(drawn.rgba.data(), drawn.width, drawn.height, 0, out.rgba.data(), width, height, 0,
                                   STBIR_RGBA_PM))
        throw std::runtime_error(png.string() + ": cannot scale the picture to " + std::to_string(width) + " x " +
                                 std::to_string(height));
    return out;
}

}  // namespace app::sprites
