// `saurpark content check [DIR] [--content D]`: loads every file under the
// content folder (DIR, else --content, given before or after `check`, else
// $SAURPARK_CONTENT_DIR, else the source tree's content/) with every module's
// component types registered, and prints each problem. Exit code 1 on any.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandRegistry.h"
#include "app/ContentSetup.h"
#include "app/GameHost.h"
#include "app/meshes/ModelLibrary.h"
#include "engine/base/JsonReader.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/platform/ContentFolder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/ui/SpriteCatalog.h"
#include "game/world/LandmarkAudit.h"

namespace app {
namespace {

// Reads a content file as JSON; null when it is missing or broken (CheckAll
// reports those).
nlohmann::json ReadDocument(const std::filesystem::path& root, const std::string& file) {
    std::ifstream in(root / file, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(root / file)) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    try {
        return engine::JsonReader::Parse(text.str(), true);
    } catch (const engine::JsonSyntaxError&) {
        return nullptr;
    }
}

// Every "gameScene" a LoadMenu names in an entry tree, following the template
// files it copies.
void FindGameScenes(const std::filesystem::path& root, const nlohmann::json& node, std::set<std::string>& visited,
                    std::set<std::string>& scenes) {
    if (node.is_array()) {
        for (const auto& item : node) FindGameScenes(root, item, visited, scenes);
        return;
    }
    if (!node.is_object()) return;
    if (node.contains("type") && node["type"] == "LoadMenu" && node.contains("gameScene") &&
        node["gameScene"].is_string())
        scenes.insert(node["gameScene"].get<std::string>());
    if (node.contains("template") && node["template"].is_string()) {
        std::string file = node["template"].get<std::string>();
        if (visited.insert(file).second) FindGameScenes(root, ReadDocument(root, file), visited, scenes);
    }
    for (const char* key : {"objects", "children", "components"})
        if (node.contains(key)) FindGameScenes(root, node[key], visited, scenes);
}

// The game starts in the loading scene, whose LoadMenu loads the game scene:
// a folder without both has nothing to play, however clean its files are.
std::vector<engine::ContentProblem> CheckStartScenes(const std::filesystem::path& root) {
    const std::string start = engine::ContentLoader::SceneFile(HostOptions{}.startScene);
    if (!std::filesystem::is_regular_file(root / start))
        return {{start, "", "the loading scene is missing: the game starts with it (looked for " + (root / start).string() + ")"}};
    std::set<std::string> visited, scenes;
    FindGameScenes(root, ReadDocument(root, start), visited, scenes);
    if (scenes.empty()) return {{start, "", "no LoadMenu in the loading scene names the game scene (\"gameScene\")"}};
    std::vector<engine::ContentProblem> problems;
    for (const auto& name : scenes) {
        const std::string file = engine::ContentLoader::SceneFile(name);
        if (!std::filesystem::is_regular_file(root / file))
            problems.push_back({file, "", "the game scene \"" + name + "\" that the loading scene loads is missing (looked for " +
                                              (root / file).string() + ")"});
    }
    return problems;
}

// The park levels' landmarks side by side (levels/*.json): flags two of them
// would share are problems, an alpha that could never be charmed a warning.
std::vector<engine::ContentProblem> CheckLandmarks(engine::ContentLoader& loader, std::vector<std::string>& warnings) {
    std::vector<engine::ContentProblem> problems;
    const std::filesystem::path folder = loader.root() / "levels";
    if (!std::filesystem::is_directory(folder)) return problems;
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.insert("levels/" + entry.path().filename().string());
    game::LandmarkAudit::Levels levels;
    for (const std::string& file : files) {
        try {
            levels.emplace_back(file, loader.LoadTemplate(file).Get());
        } catch (const engine::ContentError&) {
            // A level that does not load is reported by CheckAll already.
        }
    }
    for (const auto& f : game::LandmarkAudit::Check(levels)) {
        if (f.warning)
            warnings.push_back("warning: " + f.file + ": " + f.path + ": " + f.message);
        else
            problems.push_back({f.file, "", f.path + ": " + f.message});
    }
    return problems;
}

// A mesh name that no model provides draws nothing, silently: every
// MeshFilter's meshName (and every override of one) must name a model the
// game builds or a primitive.
void FindMeshNames(const nlohmann::json& node, const std::string& path, const std::string& file,
                   std::vector<engine::ContentProblem>& problems) {
    auto check = [&](const nlohmann::json& name, const std::string& at) {
        if (!name.is_string()) return;  // the loader reports a wrong kind of value
        const std::string text = name.get<std::string>();
        if (!text.empty() && !engine::MeshLibrary::Contains(text))
            problems.push_back({file, at, "no model is called \"" + text + "\" (see `saurpark models` for the set)"});
    };
    if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i) FindMeshNames(node[i], path + "/" + std::to_string(i), file, problems);
        return;
    }
    if (!node.is_object()) return;
    const auto type = node.find("type"), component = node.find("component");
    if (type != node.end() && *type == "MeshFilter" && node.contains("meshName"))
        check(node["meshName"], path + "/meshName");
    if (component != node.end() && *component == "MeshFilter" && node.contains("values") && node["values"].is_object() &&
        node["values"].contains("meshName"))
        check(node["values"]["meshName"], path + "/values/meshName");
    for (const auto& [key, value] : node.items())
        if (value.is_structured()) FindMeshNames(value, path + "/" + key, file, problems);
}

std::vector<engine::ContentProblem> CheckMeshNames(const std::filesystem::path& root) {
    meshes::ModelLibrary::RegisterAll();
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(std::filesystem::relative(it->path(), root).generic_string());
    std::sort(files.begin(), files.end());
    std::vector<engine::ContentProblem> problems;
    for (const auto& file : files) FindMeshNames(ReadDocument(root, file), "", file, problems);
    return problems;
}

int Check(const std::string& dir) {
    std::filesystem::path root = engine::ContentFolder::Resolve(dir);
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    RegisterAllContent(registry);
    try {
        engine::ContentLoader loader(root, registry);
        auto problems = loader.CheckAll();
        for (auto& p : CheckStartScenes(loader.root())) problems.push_back(p);
        std::vector<std::string> warnings;
        for (auto& p : CheckLandmarks(loader, warnings)) problems.push_back(p);
        for (const auto& w : warnings) std::printf("%s\n", w.c_str());
        for (auto& p : CheckMeshNames(loader.root())) problems.push_back(p);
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
        AddContentOption(sub, *option);
        CLI::App* check = sub.add_subcommand("check", "Load every content file and report every problem");
        check->add_option("DIR", *dir, "Content folder to check (default: --content, $SAURPARK_CONTENT_DIR, the source tree's content/)");
        // Taken after the word check as well as before it: `content check --content DIR`.
        auto checkOption = std::make_shared<std::string>();
        AddContentOption(*check, *checkOption);
        return [dir, option, checkOption] {
            return Check(!dir->empty() ? *dir : !checkOption->empty() ? *checkOption : *option);
        };
    },
}};

}  // namespace
}  // namespace app
