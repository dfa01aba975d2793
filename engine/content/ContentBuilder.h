#pragma once
// The loader's builder, shared by the files that build content: one Builder
// turns one template file, scene file or data asset into objects, and
// resolves the references of what it built once all of it exists.
//   ContentBuilder.cpp     objects, components and fields from their entries
//   ContentOverrides.cpp   copies of other templates and their overrides
//   ContentReferences.cpp  deferred references and property setters
// Private to engine/content: nothing outside the loader includes it.
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/content/ReadContext.h"

namespace engine {

namespace content_build {
inline const std::vector<std::string> kObjectKeys = {"name",      "tag",        "layer",   "active",
                                                     "transform", "components", "children"};
inline const std::vector<std::string> kTemplateKeys = {"template",  "name",       "tag",      "layer",    "active",
                                                       "transform", "components", "children", "overrides"};
inline const std::vector<std::string> kValueKeys = {"name", "tag", "layer", "active", "transform"};
inline const std::vector<std::string> kTransformKeys = {"position", "rotation", "scale"};
inline const std::vector<std::string> kOverrideKeys = {"path", "component", "index", "values"};
inline const std::vector<std::string> kSceneKeys = {"objects", "fixedDeltaTime"};
// Deeper trees than this are a mistake in the file (or a hostile one); each
// level is a native stack frame while it is built.
constexpr int kMaxObjectDepth = 100;
// The most objects one load may create. Copies multiply: a template holding
// ten copies of one holding ten copies of ... grows tenfold per file, and nine
// small files would ask for a billion objects. The demo's largest load makes
// a few thousand.
constexpr size_t kMaxObjectsPerLoad = 200'000;

bool Contains(const std::vector<std::string>& keys, const std::string& key);
std::string List(const std::vector<std::string>& keys);

// A failure of a whole file (missing, unreadable, of the wrong kind); the
// caller says where the file was asked for.
class FileFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The load went past kMaxObjectsPerLoad: it stops at once, whatever was
// being read (a field that names another template included).
class LoadTooLarge : public FileFailure {
public:
    using FileFailure::FileFailure;
};
}  // namespace content_build

// One public load: everything it adds is kept only if it found no problem.
class ContentLoader::Session {
public:
    std::vector<ContentProblem> problems;
    std::vector<std::string> newTemplates;
    std::vector<std::string> newAssets;
    size_t objects = 0;               // built so far, copies included
    std::vector<std::string> chain;   // the files being built, outermost first
};

// Builds one tree (a template file, a scene file) or one data asset, and
// resolves its references once all of it exists.
class ContentLoader::Builder : public ReadContext {
public:
    Builder(ContentLoader& loader, Session& session, const std::string& file);
    ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // A template file into root; root is the scope of its absolute paths.
    void BuildTemplate(const nlohmann::json& doc, GameObject& root);

    // A scene file's root objects, each a template root of its own.
    // roots must outlive Finish(): the references are resolved against it.
    void BuildScene(const nlohmann::json& doc, std::vector<std::unique_ptr<GameObject>>& roots, float& fixedDeltaTime);
    void BuildAsset(const nlohmann::json& doc, const ComponentRegistry::TypeInfo& info, DataAsset& asset);

    // Resolves every deferred reference, then runs the property setters.
    void Finish();
    DataAsset* Asset(const std::string& file) override;
    TemplateRef Template(const std::string& file) override;
    void AfterResolve(std::function<void()> action) override;
    void UseSprite(const std::string& name) override;

protected:
    void Defer(std::string refText, RefRequest request) override;

private:
    // The field being read: the deferred work of a read belongs to it. When the
    // field is read again (an override of a template copy) or its read fails,
    // that work is dropped: it would write the old value back over the new one,
    // or into storage the new read has already freed.
    struct Slot {
        const void* owner = nullptr;
        std::string_view field;  // the registered field's own name
        bool operator==(const Slot&) const = default;
        bool operator<(const Slot& o) const { return owner != o.owner ? owner < o.owner : field < o.field; }
    };
    struct Pending {
        std::string file;
        std::string jsonPath;
        std::string text;
        GameObject* holder;
        GameObject* scopeRoot;
        std::vector<std::unique_ptr<GameObject>>* sceneRoots;
        RefRequest request;
        Slot slot;
    };
    struct After {
        std::string file;
        std::string jsonPath;
        std::function<void()> action;
        Slot slot;
    };
    // A component or data asset whose type has checks, run by Finish: where
    // its entry is, and where each of its fields was last written.
    struct Checked {
        const void* owner;
        const ComponentRegistry::TypeInfo* info;
        std::string file;
        std::string jsonPath;
    };
    struct Written {
        std::string file;
        std::string jsonPath;
    };
    void RunChecks();

    void NoteWork();
    // Counts one more object; past the limit the load ends naming the chain
    // of template copies that got it there.
    void CountObject();
    void DropDeferred(const Slot& slot);

    // Reads one field of owner with its deferred work tied to it.
    void ReadField(const ComponentRegistry::FieldInfo& field, void* owner, const nlohmann::json& value);
    void Problem(const std::string& jsonPath, const std::string& message);

    // Runs one read; its failure becomes a problem and the build goes on.
    template <class Fn>
    void Guard(Fn&& fn) {
        try {
            fn();
        } catch (const content_build::LoadTooLarge&) {
            throw;
        } catch (const FieldError& e) {
            Problem(e.jsonPath(), e.what());
        } catch (const std::exception& e) {
            Problem(path_, e.what());
        }
    }

    void CheckKeys(const nlohmann::json& entry, const std::vector<std::string>& known, const std::string& what);
    void BuildObject(const nlohmann::json& entry, GameObject& obj);
    void AddComponentsAndChildren(const nlohmann::json& entry, GameObject& obj);

    // name, tag, layer, active, transform.
    void ApplyObjectValues(const nlohmann::json& entry, GameObject& obj);
    void BuildComponent(const nlohmann::json& entry, GameObject& obj);
    void ApplyComponentFields(const ComponentRegistry::TypeInfo& info, Component& c, GameObject& obj,
                              const nlohmann::json& fields, bool hasType);
    void ApplyFields(const ComponentRegistry::TypeInfo& info, void* owner, const nlohmann::json& fields,
                     const std::vector<std::string>& reserved);

    // A copy of another template file, built from its entries, then changed by
    // this entry's values, extra components and children, and overrides.
    void BuildFromTemplate(const nlohmann::json& entry, GameObject& obj);
    void ApplyOverride(const nlohmann::json& o, GameObject& copyRoot);

    // Follows a path of child names from start ("/..." from the scope root).
    static GameObject* Walk(GameObject* holder, GameObject* scopeRoot,
                            std::vector<std::unique_ptr<GameObject>>* sceneRoots, const std::string& path);
    void Resolve(Pending& p);
    ContentLoader& loader_;
    Session& session_;
    std::string file_;
    GameObject* holder_ = nullptr;
    GameObject* scopeRoot_ = nullptr;
    std::vector<std::unique_ptr<GameObject>>* sceneRoots_ = nullptr;
    std::vector<std::string> nesting_;
    std::vector<Pending> pending_;
    std::vector<After> after_;
    Slot slot_;
    std::set<Slot> slotsWithWork_;
    std::vector<Checked> checked_;
    std::map<Slot, Written> written_;        // fields of checked objects
    std::set<const void*> failedOwners_;     // objects with a field that failed to read
    int depth_ = 0;
};

}  // namespace engine
