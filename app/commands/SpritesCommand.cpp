// `saurpark sprites [--out DIR] [--content DIR]`: draws every sprite of the
// content folder into DIR/sprites.png, a contact sheet to review the set.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandRegistry.h"
#include "app/sprites/ContactSheet.h"
#include "engine/platform/ContentFolder.h"
#include "engine/ui/SpriteCatalog.h"

namespace app {
namespace {

// Sprites that fail to load do not stop the sheet: their problems go to stderr, the rest are
// drawn, and the exit code is still 1 so that a script notices. Only an empty catalog ends the
// command before anything is written.
int Sheet(const std::string& out, const std::string& content) {
    std::filesystem::path root = engine::ContentFolder::Resolve(content);
    engine::SpriteCatalog catalog;
    auto problems = catalog.Load(root);
    for (auto& p : problems) std::fprintf(stderr, "saurpark sprites: %s\n", p.Text().c_str());
    if (catalog.empty()) {
        std::fprintf(stderr, "saurpark sprites: no sprites in %s\n", (root / "sprites").c_str());
        return 1;
    }
    std::filesystem::path png = std::filesystem::path(out.empty() ? "." : out) / "sprites.png";
    try {
        size_t n = sprites::ContactSheet::Write(catalog, png);
        std::printf("%zu sprites: %s\n", n, png.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "saurpark sprites: %s\n", e.what());
        return 1;
    }
    return problems.empty() ? 0 : 1;
}

const CommandRegistrar registrar{CommandDef{
    "sprites",
    "Draw every sprite into one contact sheet PNG",
    [](CLI::App& sub) -> std::function<int()> {
        // CLI11 fills these strings while parsing, after this lambda has returned, so they live on
        // the heap. The returned function shares ownership and reads them only when it runs;
        // references to locals would dangle by then.
        auto out = std::make_shared<std::string>();
        auto content = std::make_shared<std::string>();
        sub.add_option("--out", *out, "Folder to write sprites.png into (default: the current folder)");
        AddContentOption(sub, *content)->check(CLI::ExistingDirectory);
        return [out, content] { return Sheet(*out, *content); };
    },
}};

}  // namespace
}  // namespace app
