// The `saurpark` command: `play`, `sim` and the tools, each a subcommand.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/CommandRegistry.h"

int main(int argc, char** argv) {
    CLI::App cli{"Saurpark: a 3D idle park-building game with dinosaurs.", "saurpark"};
    cli.set_version_flag("--version", std::string("saurpark ") + SAURPARK_VERSION);
    cli.require_subcommand(0, 1);

    auto& defs = app::CommandRegistry::All();
    std::sort(defs.begin(), defs.end(), [](auto& a, auto& b) { return a.name < b.name; });
    std::function<int()> chosen;
    for (auto& def : defs) {
        CLI::App* sub = cli.add_subcommand(def.name, def.description);
        auto run = std::make_shared<std::function<int()>>(def.configure(*sub));
        sub->callback([run, &chosen] { chosen = *run; });
    }

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        // Wrong arguments are a usage error (2); --help and --version exit 0.
        return code == 0 ? 0 : 2;
    }
    if (!chosen) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    }
    int code = 1;
    try {
        code = chosen();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "saurpark: %s\n", e.what());
        return 1;
    }
    // Output that never arrived (a full disk, /dev/full, a closed pipe) is a
    // failure, not a success with nothing printed.
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) {
        std::fprintf(stderr, "saurpark: cannot write the output: %s\n", std::strerror(errno ? errno : EIO));
        return code == 0 ? 1 : code;
    }
    return code;
}
