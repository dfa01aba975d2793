/*
 * Copies pixels out of the bound GL framebuffer into 8-bit RGBA images with the top row first, and
 * writes and reads such images as PNG. The stb implementations are compiled here, so another
 * source defining the same macros would clash at link time.
 */
#include "app/desktop/Screenshot.h"

#include <cstring>
#include <stdexcept>

#include <GLES3/gl3.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace app::desktop {

Image Screenshot::Capture(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // No padding between rows: the buffer's size and the row copy count on width * 4 bytes each.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL counts rows from the bottom; files count from the top.
    image.rgba.resize(raw.size());
    // With height 3, image row 0 comes from GL row 2 and image row 2 from GL row 0.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row], row);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window is opaque
    return image;
}

// The caller must supply width * height * 4 bytes in rgba.
void Screenshot::WritePng(const Image& image, const std::filesystem::path& file) {
    if (image.width <= 0 || image.height <= 0) throw std::runtime_error("empty image for " + file.string());
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw std::runtime_error("cannot write PNG " + file.string());
}

Image Screenshot::ReadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) throw std::runtime_error("cannot read PNG " + file.string() + ": " + stbi_failure_reason());
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace app::desktop
