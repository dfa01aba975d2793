#pragma once
// SvgRasterizer: an authored SVG sprite drawn into pixels with librsvg. The
// one place the game turns vector art into pixels: the desktop's sprite
// atlas, the window icon and the contact sheet all come through here.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace app::sprites {

// Premultiplied RGBA, rows from the top.
struct Raster {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};

class SvgRasterizer {
public:
    // The whole drawing scaled into width x height pixels (the SVG's own
    // preserveAspectRatio decides how it fits). Throws std::runtime_error
    // naming the file when it cannot be read or drawn.
    static Raster Render(const std::filesystem::path& file, int width, int height);
    // The same pixels, straight (not premultiplied) alpha, as a window icon wants them.
    static Raster Unpremultiplied(Raster raster);
};

}  // namespace app::sprites
