/*
 * Checks that a sprite name is well formed and that its file exists; Problem does both in that
 * order, so a malformed name is not looked up on disk.
 */
#include "engine/content/SpriteNames.h"

#include <system_error>

namespace engine {

bool SpriteNames::Valid(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Joins the parts without checking the name; Valid has to come first.
std::filesystem::path SpriteNames::File(const std::filesystem::path& contentRoot, std::string_view name) {
    return contentRoot / kFolder / (std::string(name) + ".svg");
}

std::string SpriteNames::Problem(const std::filesystem::path& contentRoot, std::string_view name) {
    if (!Valid(name))
        return "a sprite name of letters, digits, '_' and '-', got \"" + std::string(name) + "\"";
    // With an error code the lookup does not throw: a file that cannot be examined is reported as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(File(contentRoot, name), ec))
        return "no sprite \"" + std::string(name) + "\": " + std::string(kFolder) + "/" + std::string(name) +
               ".svg is not in the content folder";
    return "";
}

}  // namespace engine
