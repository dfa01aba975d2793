#pragma once
// Screenshot: the pixels of the frame just drawn, and PNG files of them.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace app::desktop {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
};

class Screenshot {
public:
    // Reads the current framebuffer (call before presenting).
    static Image Capture(int width, int height);
    // Throws std::runtime_error naming the file when it cannot be written.
    static void WritePng(const Image& image, const std::filesystem::path& file);
    // Throws std::runtime_error naming the file when it cannot be read.
    static Image ReadPng(const std::filesystem::path& file);
};

}  // namespace app::desktop
