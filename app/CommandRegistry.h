#pragma once
// Subcommands of `saurpark`. Each command file registers itself with a static
// CommandRegistrar; Main builds the CLI11 tree from the registry.
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace app {

struct CommandDef {
    std::string name;
    std::string description;
    // Adds options to the subcommand; returns the function run when it is chosen.
    // The run function returns the process exit code.
    std::function<std::function<int()>(CLI::App& sub)> configure;
};

class CommandRegistry {
public:
    static std::vector<CommandDef>& All();
};

struct CommandRegistrar {
    explicit CommandRegistrar(CommandDef def) { CommandRegistry::All().push_back(std::move(def)); }
};

// The options several commands share, so they read and explain them alike.
// --data-dir D: the data folder (resolved by engine::DataFolder when empty).
CLI::Option* AddDataDirOption(CLI::App& command, std::string& dir);
// --content D: the content folder (resolved by engine::ContentFolder when empty).
CLI::Option* AddContentOption(CLI::App& command, std::string& dir);

}  // namespace app
