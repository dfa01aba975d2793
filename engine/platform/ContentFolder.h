#pragma once
// The folder the authored content is read from. Resolution order: an explicit
// folder (a command's --content option), else $SAURPARK_CONTENT_DIR, else the
// content/ folder of the source tree the program was built from. An empty
// variable counts as unset. Every front end, tool and the game's own lookups
// (the sounds) resolve it here; nothing else reads the variable.
#include <filesystem>
#include <string>

namespace engine {

class ContentFolder {
public:
    static std::filesystem::path Resolve(const std::string& explicitDir = "");
    // The built-in last resort: the source tree's content/.
    static std::filesystem::path BuiltIn();
};

}  // namespace engine
