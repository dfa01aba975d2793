#pragma once
// ContentLoader: turns the JSON files under a content root into templates,
// data assets and scene objects. See content/README.md for the file formats.
//
// Every file is loaded once and kept while the loader lives; templates and
// data assets are handed out by reference (TemplateRef, Ref<SomeAsset>), so
// the loader must outlive the objects that use them. A load either succeeds
// completely or throws a ContentError naming every problem, with nothing of
// it kept (no half-built template, asset or scene object).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentError.h"
#include "engine/content/DataAsset.h"
#include "engine/content/TemplateRef.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Scene;
class World;

class ContentLoader {
public:
    // Throws ContentError when root is not a folder ("content folder not found: <path>")
    // or when its layers.json is broken. The layer names found there are applied.
    explicit ContentLoader(std::filesystem::path root, const ComponentRegistry& registry = ComponentRegistry::Global());
    ~ContentLoader();
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    const std::filesystem::path& root() const { return root_; }
    const ComponentRegistry& registry() const { return *registry_; }

    // Files are named relative to the root, with "/" ("templates/Coin.json").
    TemplateRef LoadTemplate(const std::string& file);
    DataAsset& LoadAsset(const std::string& file);
    template <class T> Ref<T> LoadAsset(const std::string& file) {
        DataAsset& asset = LoadAsset(file);
        auto* typed = dynamic_cast<T*>(&asset);
        if (!typed)
            throw ContentError({{file, "", "expected a data asset of the requested type, got a " + asset.typeName()}});
        return Ref<T>(typed);
    }
    // Builds a scene file's objects into scene (dormant until the scene is
    // activated when the scene is still loading).
    void LoadScene(Scene& scene, const std::string& file);
    // Makes World::LoadSceneAsync(name) build "scenes/<name>.json".
    void InstallSceneLoader(World& world);
    static std::string SceneFile(const std::string& sceneName) { return "scenes/" + sceneName + ".json"; }

    // Why content cannot use this sprite name, or "" when sprites/<name>.svg is there.
    const std::string& SpriteProblem(const std::string& name);

    // Loads every .json file under the root and returns every problem found.
    std::vector<ContentProblem> CheckAll();

    // What kind of content a parsed file holds, by its shape.
    enum class FileKind { Template, Asset, Scene, Layers };
    static FileKind KindOf(const nlohmann::json& document);

private:
    class Session;
    class Builder;
    friend class Builder;

    const nlohmann::json& Document(const std::string& file, Session& session);
    GameObject* TemplateIn(const std::string& file, Session& session);
    DataAsset* AssetIn(const std::string& file, Session& session);
    std::string Normalize(const std::string& file) const;  // throws FieldError
    void ReadLayers();
    template <class Fn> auto RunSession(Fn&& fn);

    std::filesystem::path root_;
    const ComponentRegistry* registry_;
    std::map<std::string, nlohmann::json> documents_;
    std::map<std::string, std::unique_ptr<GameObject>> templates_;
    std::map<std::string, std::unique_ptr<DataAsset>> assets_;
    std::map<std::string, std::string> spriteProblems_;  // by name, looked up once
    Session* session_ = nullptr;
};

}  // namespace engine
