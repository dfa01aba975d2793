// `saurpark prefs dump [--data-dir D]`: every stored preference with its type
// and value, as JSON.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/CommandRegistry.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/PreferencesJson.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace app {
namespace {

int Dump(const std::string& dataDir) {
    const auto folder = engine::DataFolder::Resolve(dataDir);
    if (engine::Files::Present(folder) && !std::filesystem::is_directory(folder)) {
        std::string kind = engine::Files::NonFileKind(folder);
        std::fprintf(stderr, "saurpark prefs dump: the data folder %s is %s, not a folder\n", folder.c_str(),
                     kind.empty() ? "a file" : kind.c_str());
        return 1;
    }
    const auto file = folder / engine::Preferences::FileName;
    if (!engine::Files::Present(file)) {
        std::fprintf(stderr, "saurpark prefs dump: no preference file at %s (nothing stored yet)\n", file.c_str());
        std::cout << "{}\n";
        return 0;
    }
    try {
        auto contents = engine::SqlitePreferenceStore::ReadFile(file);
        for (const auto& problem : contents.problems) {
            std::fprintf(stderr, "saurpark prefs dump: %s: skipped %s\n", file.c_str(), problem.c_str());
        }
        // A stored string need not be UTF-8: bad sequences print as U+FFFD.
        std::cout << engine::PreferencesJson::Dump(contents.values)
                         .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                  << "\n";
        return 0;
    } catch (const engine::PreferenceFileError& e) {
        std::fprintf(stderr, "saurpark prefs dump: %s\n", e.what());
        return 1;
    }
}

const CommandRegistrar registrar{CommandDef{
    "prefs",
    "Show the stored preferences",
    [](CLI::App& sub) -> std::function<int()> {
        auto dataDir = std::make_shared<std::string>();
        sub.require_subcommand(1);
        CLI::App* dump = sub.add_subcommand("dump", "Print every preference key with its type and value as JSON");
        dump->add_option("--data-dir", *dataDir, "Data folder (default: $SAURPARK_DATA_DIR, $XDG_DATA_HOME/saurpark, "
                                                 "~/.local/share/saurpark)");
        return [dataDir] { return Dump(*dataDir); };
    },
}};

}  // namespace
}  // namespace app
