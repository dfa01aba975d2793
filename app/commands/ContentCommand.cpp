// `saurpark content check [DIR]`: loads every file under the content folder
// (DIR, else --content, else the source tree's content/) with every module's
// component types registered, and prints each problem. Exit code 1 on any.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandRegistry.h"
#include "app/ContentSetup.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/ui/SpriteCatalog.h"

namespace app {
namespace {

int Check(const std::string& dir) {
    std::filesystem::path root = dir.empty() ? std::filesystem::path(SAURPARK_SOURCE_DIR) / "content" : std::filesystem::path(dir);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    RegisterAllContent(registry);
    try {
        engine::ContentLoader loader(root, registry);
        auto problems = loader.CheckAll();
        // The sprite files themselves: each must say its size (and borders, if any).
        engine::SpriteCatalog sprites;
        for (auto& p : sprites.Load(loader.root())) problems.push_back(p);
        for (auto& p : problems) std::printf("%s\n", p.Text().c_str());
        if (!problems.empty()) {
            std::fprintf(stderr, "saurpark content check: %zu problem%s in %s\n", problems.size(),
                         problems.size() == 1 ? "" : "s", loader.root().c_str());
            return 1;
        }
        std::printf("content OK: %s\n", loader.root().c_str());
        return 0;
    } catch (const engine::ContentError& e) {
        // A missing folder or a broken layers.json: nothing else can be checked.
        for (auto& p : e.problems()) std::fprintf(stderr, "saurpark content check: %s\n", p.Text().c_str());
        return 1;
    }
}

const CommandRegistrar registrar{CommandDef{
    "content",
    "Check the authored content files",
    [](CLI::App& sub) -> std::function<int()> {
        auto dir = std::make_shared<std::string>();
        auto option = std::make_shared<std::string>();
        sub.require_subcommand(1);
        sub.add_option("--content", *option, "Content folder (default: the source tree's content/)");
        CLI::App* check = sub.add_subcommand("check", "Load every content file and report every problem");
        check->add_option("DIR", *dir, "Content folder to check (default: --content or the source tree's content/)");
        return [dir, option] { return Check(dir->empty() ? *option : *dir); };
    },
}};

}  // namespace
}  // namespace app
