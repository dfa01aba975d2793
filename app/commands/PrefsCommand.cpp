// `saurpark prefs dump [--data-dir D]`: every stored preference with its type
// and value, as JSON. `saurpark prefs set KEY int|float|string VALUE` and
// `saurpark prefs delete KEY` change one key and flush it in one transaction,
// as the game flushes its own.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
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

// False, with the reason on stderr, when the data folder is something else.
bool FolderUsable(const char* what, const std::filesystem::path& folder) {
    // A folder that does not exist yet passes: Dump then finds no file in it, and Change creates
    // it.
    if (engine::Files::Present(folder) && !std::filesystem::is_directory(folder)) {
        std::string kind = engine::Files::NonFileKind(folder);
        std::fprintf(stderr, "saurpark prefs %s: the data folder %s is %s, not a folder\n", what, folder.c_str(),
                     kind.empty() ? "a file" : kind.c_str());
        return false;
    }
    return true;
}

// Only JSON goes to stdout and every message goes to stderr, so the output can be piped into a
// JSON reader.
int Dump(const std::string& dataDir) {
    const auto folder = engine::DataFolder::Resolve(dataDir);
    if (!FolderUsable("dump", folder)) return 1;
    const auto file = folder / engine::Preferences::FileName;
    // Having no file yet is a normal state: an empty object is printed and the exit code is 0.
    if (!engine::Files::Present(file)) {
        std::fprintf(stderr, "saurpark prefs dump: no preference file at %s (nothing stored yet)\n", file.c_str());
        std::cout << "{}\n";
        return 0;
    }
    try {
        auto contents = engine::SqlitePreferenceStore::ReadFile(file);
        // Skipped entries are reported but do not change the exit code; the rest is still printed.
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

// The value as the preference store keeps it; nullopt with a message when
// the text is not a value of that type.
std::optional<engine::PreferenceStore::Value> ParseValue(const std::string& type, const std::string& text,
                                                         std::string& problem) {
    // Any text is a valid string, the empty one included, so this type never sets a problem.
    if (type == "string") return text;
    if (type == "int") {
        int32_t v = 0;
        // from_chars ignores the locale and skips neither spaces nor a plus sign, so " 5" and "+5"
        // are refused. "12abc" yields 12 but stops at the a, which the check on end catches, and
        // 2147483648 fails through ec.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return v;
        problem = "\"" + text + "\" is not a whole number from -2147483648 to 2147483647";
        return std::nullopt;
    }
    // Only "float" gets this far, because the TYPE option accepts just the three names.
    float v = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars reads "inf" and "nan" as floats, so they need the isfinite check; "1e39" is
    // beyond float range and fails through ec.
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(v)) return v;
    problem = "\"" + text + "\" is not a finite number within float range";
    return std::nullopt;
}

// Opens the store as the game does, refusing a file that cannot be read (the
// game would move it aside; a tool leaves that to the game).
int Change(const char* what, const std::string& dataDir,
           const std::function<void(engine::PreferenceStore&)>& change) {
    const auto folder = engine::DataFolder::Resolve(dataDir);
    if (!FolderUsable(what, folder)) return 1;
    const auto file = folder / engine::Preferences::FileName;
    try {
        // Called only for its exception: an unreadable file throws PreferenceFileError here,
        // before Open gets to it. The contents are dropped.
        if (engine::Files::Present(file)) engine::SqlitePreferenceStore::ReadFile(file);
        // SQLite can create a missing database file but not the folders above it, so the first
        // change in a new data folder makes them here. An existing folder is left as it is.
        std::filesystem::create_directories(folder);
        auto store = engine::SqlitePreferenceStore::Open(file);
        // Asked before the change is applied, so a store that cannot be written is reported as
        // such and not as a failed save.
        if (!store->Writable()) {
            std::fprintf(stderr, "saurpark prefs %s: %s cannot be written\n", what, file.c_str());
            return 1;
        }
        change(*store);
        // One Save follows the callback, and the command returns 0 only if it succeeds.
        if (!store->Save()) {
            std::fprintf(stderr, "saurpark prefs %s: could not write %s\n", what, file.c_str());
            return 1;
        }
        return 0;
    } catch (const engine::PreferenceFileError& e) {
        std::fprintf(stderr, "saurpark prefs %s: %s\n", what, e.what());
        return 1;
    } catch (const std::filesystem::filesystem_error& e) {
        std::fprintf(stderr, "saurpark prefs %s: %s\n", what, e.what());
        return 1;
    }
}

// Shared by "set" and "delete", of which one run can choose only one; "delete" leaves type and
// value empty.
struct ChangeArgs {
    std::string dataDir, key, type, value;
};

const CommandRegistrar registrar{CommandDef{
    "prefs",
    "Show the stored preferences",
    [](CLI::App& sub) -> std::function<int()> {
        auto dataDir = std::make_shared<std::string>();
        auto args = std::make_shared<ChangeArgs>();
        // Exactly one of dump, set and delete must be given, so the function returned below can
        // take "neither set nor delete" to mean dump.
        sub.require_subcommand(1);
        CLI::App* dump = sub.add_subcommand("dump", "Print every preference key with its type and value as JSON");
        AddDataDirOption(*dump, *dataDir);
        CLI::App* set = sub.add_subcommand("set", "Store one preference: KEY int|float|string VALUE");
        set->add_option("KEY", args->key, "The preference key")->required();
        set->add_option("TYPE", args->type, "int, float or string")
            ->required()
            ->check(CLI::IsMember({"int", "float", "string"}));
        set->add_option("VALUE", args->value, "The value")->required();
        AddDataDirOption(*set, args->dataDir);
        CLI::App* del = sub.add_subcommand("delete", "Delete one preference key");
        del->add_option("KEY", args->key, "The preference key")->required();
        AddDataDirOption(*del, args->dataDir);
        // set and del are plain pointers into the CLI::App tree, which main keeps alive until
        // after the chosen function has run.
        return [dataDir, args, set, del]() -> int {
            if (set->parsed()) {
                std::string problem;
                // Parsed before Change is called, so a bad value creates no folder and opens no
                // store. It returns 2, the code main gives for wrong arguments.
                auto value = ParseValue(args->type, args->value, problem);
                if (!value) {
                    std::fprintf(stderr, "saurpark prefs set: %s: %s\n", args->key.c_str(), problem.c_str());
                    return 2;
                }
                // Capturing by reference works because Change runs the callback before it returns,
                // while value is still in scope.
                return Change("set", args->dataDir, [&](engine::PreferenceStore& store) {
                    // The type held in value picks the setter, so "set KEY float 3" is stored with
                    // SetFloat as 3.0 and not as an int.
                    if (auto* i = std::get_if<int32_t>(&*value)) store.SetInt(args->key, *i);
                    else if (auto* f = std::get_if<float>(&*value)) store.SetFloat(args->key, *f);
                    else store.SetString(args->key, std::get<std::string>(*value));
                });
            }
            if (del->parsed())
                return Change("delete", args->dataDir, [&](engine::PreferenceStore& store) { store.DeleteKey(args->key); });
            return Dump(*dataDir);
        };
    },
}};

}  // namespace
}  // namespace app
