// `saurpark save dump [--raw] FILE`: the contents of a save file, as JSON of
// its object graph (type names, members, values) or as its records in order.
#include <cstdio>
#include <iostream>
#include <string>

#include <fmt/format.h>

#include "app/CommandRegistry.h"
#include "engine/platform/FileError.h"
#include "engine/platform/Files.h"
#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfJson.h"
#include "engine/serial/NrbfReader.h"

namespace app {
namespace {

int Dump(const std::string& path, bool raw) {
    // Folders, devices and pipes are refused before reading (a device such as
    // /dev/zero would read forever), and so is a file larger than a save can be.
    std::string content;
    try {
        content = engine::Files::ReadAll(path, engine::nrbf::NrbfReader::MaxStreamBytes);
    } catch (const engine::FileError& e) {
        std::fprintf(stderr, "saurpark save dump: %s\n", e.what());
        return 1;
    }
    std::vector<uint8_t> bytes(content.begin(), content.end());
    try {
        if (raw) {
            for (const auto& r : engine::nrbf::NrbfReader::ListRecords(bytes))
                std::cout << fmt::format("{:>8}  {}{}{}{}\n", r.offset, std::string(2 * r.depth, ' '),
                                         engine::nrbf::RecordTypeName(r.type), r.text.empty() ? "" : " ", r.text);
        } else {
            auto json = engine::nrbf::NrbfJson::FromValue(engine::nrbf::NrbfReader::Read(bytes));
            std::cout << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        }
    } catch (const engine::nrbf::NrbfError& e) {
        std::fprintf(stderr, "saurpark: %s: not a readable save file: %s\n", path.c_str(), e.what());
        return 1;
    }
    return 0;
}

const CommandRegistrar registrar{CommandDef{
    "save", "Inspect save files (MS-NRBF).", [](CLI::App& sub) -> std::function<int()> {
        sub.require_subcommand(1);
        CLI::App* dump = sub.add_subcommand("dump", "Print a save file as JSON, or its records with --raw.");
        auto file = std::make_shared<std::string>();
        auto raw = std::make_shared<bool>(false);
        dump->add_option("FILE", *file, "The save file (save.txt or save.bak)")->required();
        dump->add_flag("--raw", *raw, "List the stream's records in order instead");
        return [file, raw] { return Dump(*file, *raw); };
    }}};

}  // namespace
}  // namespace app
