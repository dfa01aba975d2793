#pragma once
// The persistent data folder: preferences, the save file, analytics and the
// notification schedule live here. Resolution order: an explicit folder (the
// --data-dir option), else $SAURPARK_DATA_DIR, else $XDG_DATA_HOME/saurpark,
// else ~/.local/share/saurpark. Empty variables count as unset, as does a
// relative XDG_DATA_HOME (the XDG rules ignore those).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // Throws std::runtime_error when no home folder can be found either.
    static std::filesystem::path Resolve(const std::string& explicitDir = "");

    // The folder the game uses; resolved without an explicit folder on first
    // use unless Set was called.
    static std::filesystem::path Path();
    // An empty path goes back to resolving on next use.
    static void Set(std::filesystem::path folder);
    // Path() / name.
    static std::filesystem::path File(std::string_view name);
    // Creates the folder (and its parents) if needed; throws FileError.
    static std::filesystem::path Ensure();

    // How many durable writes were made so far (a file replaced, a journal
    // record appended, preferences committed). The browser keeps the folder
    // in memory and copies it to lasting storage after a frame that made one.
    static void NoteDurableWrite();
    static uint64_t DurableWrites();
};

}  // namespace engine
