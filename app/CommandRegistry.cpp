/*
 * Keeps the shared list of subcommands and defines the options that several of them take, each
 * bound to a string the caller owns.
 */
#include "app/CommandRegistry.h"

namespace app {
CLI::Option* AddDataDirOption(CLI::App& command, std::string& dir) {
    return command.add_option("--data-dir", dir,
                              "Data folder for preferences and the save file (default: $SAURPARK_DATA_DIR, "
                              "$XDG_DATA_HOME/saurpark, ~/.local/share/saurpark)");
}

CLI::Option* AddContentOption(CLI::App& command, std::string& dir) {
    return command.add_option("--content", dir,
                              "Content folder (default: $SAURPARK_CONTENT_DIR, else the source tree's content/)");
}

std::vector<CommandDef>& CommandRegistry::All() {
    // Built on first use, so registrars in other source files can add to it in whatever order
    // static initialisers run.
    static std::vector<CommandDef> all;
    return all;
}
}  // namespace app
