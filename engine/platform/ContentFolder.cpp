/*
 * Picks the content folder afresh on each call and caches nothing, so a changed variable shows at
 * the next lookup.
 */
#include "engine/platform/ContentFolder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path ContentFolder::Resolve(const std::string& explicitDir) {
    if (!explicitDir.empty()) return explicitDir;
    if (const char* env = std::getenv("SAURPARK_CONTENT_DIR"); env && *env) return env;
    return BuiltIn();
}

std::filesystem::path ContentFolder::BuiltIn() { return SAURPARK_BUILT_IN_CONTENT_DIR; }

}  // namespace engine
