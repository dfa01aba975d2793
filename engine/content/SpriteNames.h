#pragma once
// Sprite names as content writes them: "coin", "dino_TRex". A name is the
// stem of an SVG file in the content's sprites/ folder, so it is kept to
// letters, digits, '_' and '-' and can never reach outside that folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct SpriteNames {
    static constexpr const char* kFolder = "sprites";
    static bool Valid(std::string_view name);
    // <contentRoot>/sprites/<name>.svg
    static std::filesystem::path File(const std::filesystem::path& contentRoot, std::string_view name);
    // Why name cannot be used with this content, or "" when it can.
    static std::string Problem(const std::filesystem::path& contentRoot, std::string_view name);
};

}  // namespace engine
