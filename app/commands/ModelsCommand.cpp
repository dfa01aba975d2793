// `saurpark models [--out DIR]`: draws every model the game builds (the
// dinosaurs, the keeper, the buildings, the park's furniture, the world's
// edge) into DIR/models.png, a contact sheet to review the set.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandRegistry.h"
#include "app/sprites/ModelSheet.h"

namespace app {
namespace {

int Sheet(const std::string& out) {
    std::filesystem::path png = std::filesystem::path(out.empty() ? "." : out) / "models.png";
    try {
        size_t n = sprites::ModelSheet::Write(png);
        std::printf("%zu models: %s\n", n, png.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "saurpark models: %s\n", e.what());
        return 1;
    }
    return 0;
}

const CommandRegistrar registrar{CommandDef{
    "models",
    "Draw every model into one contact sheet PNG",
    [](CLI::App& sub) -> std::function<int()> {
        auto out = std::make_shared<std::string>();
        sub.add_option("--out", *out, "Folder to write models.png into (default: the current folder)");
        return [out] { return Sheet(*out); };
    },
}};

}  // namespace
}  // namespace app
