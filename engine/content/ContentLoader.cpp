#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/content/Binding.h"
#include "engine/content/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
const std::vector<std::string> kObjectKeys = {"name", "tag", "layer", "active", "transform", "components", "children"};
const std::vector<std::string> kTemplateKeys = {"template", "name",       "tag",      "layer",    "active",
                                                "transform", "components", "children", "overrides"};
const std::vector<std::string> kValueKeys = {"name", "tag", "layer", "active", "transform"};
const std::vector<std::string> kTransformKeys = {"position", "rotation", "scale"};
const std::vector<std::string> kOverrideKeys = {"path", "component", "index", "values"};
const std::vector<std::string> kSceneKeys = {"objects", "fixedDeltaTime"};
// Deeper trees than this are a mistake in the file (or a hostile one); each
// level is a native stack frame while it is built.
constexpr int kMaxObjectDepth = 100;

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string List(const std::vector<std::string>& keys) {
    std::string out;
    for (auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

// The line and column of a byte offset, for parse errors.
std::string Where(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A failure of a whole file (missing, unreadable, of the wrong kind); the
// caller says where the file was asked for.
class FileFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
}  // namespace

// ------------------------------------------------------------------ session

// One public load: everything it adds is kept only if it found no problem.
class ContentLoader::Session {
public:
    std::vector<ContentProblem> problems;
    std::vector<std::string> newTemplates;
    std::vector<std::string> newAssets;
};

// ------------------------------------------------------------------ builder

// Builds one tree (a template file, a scene file) or one data asset, and
// resolves its references once all of it exists.
class ContentLoader::Builder : public ReadContext {
public:
    Builder(ContentLoader& loader, Session& session, const std::string& file)
        : ReadContext(*loader.registry_), loader_(loader), session_(session), file_(file) {
        nesting_.push_back(file);
    }

    // A template file into root; root is the scope of its absolute paths.
    void BuildTemplate(const nlohmann::json& doc, GameObject& root) {
        scopeRoot_ = &root;
        BuildObject(doc, root);
    }

    // A scene file's root objects, each a template root of its own.
    // roots must outlive Finish(): the references are resolved against it.
    void BuildScene(const nlohmann::json& doc, std::vector<std::unique_ptr<GameObject>>& roots, float& fixedDeltaTime) {
        if (!doc.is_object() || !doc.contains("objects")) {
            Problem(path_, "expected a scene {\"objects\": [...]}");
            return;
        }
        CheckKeys(doc, kSceneKeys, "a scene");
        if (doc.contains("fixedDeltaTime")) {
            PathScope scope(*this, "fixedDeltaTime");
            Guard([&] {
                float dt = 0;
                ReadContentValue(doc["fixedDeltaTime"], dt, *this);
                if (!(dt > 0.0f)) Fail("a positive number of seconds", doc["fixedDeltaTime"]);
                fixedDeltaTime = dt;
            });
        }
        PathScope scope(*this, "objects");
        const nlohmann::json& objects = doc["objects"];
        if (!objects.is_array()) {
            Problem(path_, "expected a list of object entries");
            return;
        }
        sceneRoots_ = &roots;
        for (size_t i = 0; i < objects.size(); ++i) roots.push_back(GameObject::CreateTemplate("GameObject"));
        for (size_t i = 0; i < objects.size(); ++i) {
            PathScope item(*this, i);
            BuildObject(objects[i], *roots[i]);
        }
        return;
    }

    void BuildAsset(const nlohmann::json& doc, const ComponentRegistry::TypeInfo& info, DataAsset& asset) {
        ApplyFields(info, info.assetOwner(&asset), doc, {"type"});
    }

    // Resolves every deferred reference, then runs the property setters.
    void Finish() {
        for (auto& p : pending_) Resolve(p);
        pending_.clear();
        for (size_t i = 0; i < after_.size(); ++i) {
            try {
                after_[i].action();
            } catch (const std::exception& e) {
                session_.problems.push_back({after_[i].file, after_[i].jsonPath, e.what()});
            }
        }
        after_.clear();
        slotsWithWork_.clear();
    }

    DataAsset* Asset(const std::string& file) override {
        try {
            return loader_.AssetIn(loader_.Normalize(file), session_);
        } catch (const FileFailure& e) {
            Fail(e.what());
        }
    }

    TemplateRef Template(const std::string& file) override {
        try {
            std::string normal = loader_.Normalize(file);
            return TemplateRef(loader_.TemplateIn(normal, session_), normal);
        } catch (const FileFailure& e) {
            Fail(e.what());
        }
    }

    void AfterResolve(std::function<void()> action) override {
        after_.push_back({file_, path_, std::move(action), slot_});
        NoteWork();
    }

protected:
    void Defer(std::string refText, RefRequest request) override {
        if (!holder_) Fail("a data asset cannot refer to objects; got \"" + refText + "\"");
        pending_.push_back({file_, path_, std::move(refText), holder_, scopeRoot_, sceneRoots_, std::move(request), slot_});
        NoteWork();
    }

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

    void NoteWork() {
        if (slot_.owner) slotsWithWork_.insert(slot_);
    }

    void DropDeferred(const Slot& slot) {
        // Only fields read before (overrides) have work to drop; the rest pay a lookup.
        if (!slotsWithWork_.erase(slot)) return;
        std::erase_if(pending_, [&](const Pending& p) { return p.slot == slot; });
        std::erase_if(after_, [&](const After& a) { return a.slot == slot; });
    }

    // Reads one field of owner with its deferred work tied to it.
    void ReadField(const ComponentRegistry::FieldInfo& field, void* owner, const nlohmann::json& value) {
        Slot slot{owner, field.name};
        DropDeferred(slot);
        Slot saved = std::exchange(slot_, slot);
        bool ok = false;
        Guard([&] {
            field.read(owner, value, *this);
            ok = true;
        });
        slot_ = std::move(saved);
        if (!ok) DropDeferred(slot);
    }

    void Problem(const std::string& jsonPath, const std::string& message) {
        session_.problems.push_back({file_, jsonPath, message});
    }

    // Runs one read; its failure becomes a problem and the build goes on.
    template <class Fn> void Guard(Fn&& fn) {
        try {
            fn();
        } catch (const FieldError& e) {
            Problem(e.jsonPath(), e.what());
        } catch (const std::exception& e) {
            Problem(path_, e.what());
        }
    }

    void CheckKeys(const nlohmann::json& entry, const std::vector<std::string>& known, const std::string& what) {
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!Contains(known, it.key())) {
                PathScope scope(*this, it.key());
                Problem(path_, "unknown key \"" + it.key() + "\" of " + what + " (known: " + List(known) + ")");
            }
    }

    void BuildObject(const nlohmann::json& entry, GameObject& obj) {
        struct Depth {
            int& d;
            explicit Depth(int& depth) : d(depth) { ++d; }
            ~Depth() { --d; }
        } depth(depth_);
        if (depth_ > kMaxObjectDepth) {
            Problem(path_, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            return;
        }
        if (!entry.is_object()) {
            Problem(path_, "expected an object entry {\"name\", \"components\", ...}");
            return;
        }
        if (entry.contains("template")) {
            BuildFromTemplate(entry, obj);
            return;
        }
        CheckKeys(entry, kObjectKeys, "an object entry");
        ApplyObjectValues(entry, obj);
        AddComponentsAndChildren(entry, obj);
    }

    void AddComponentsAndChildren(const nlohmann::json& entry, GameObject& obj) {
        if (entry.contains("components")) {
            PathScope scope(*this, "components");
            const nlohmann::json& list = entry["components"];
            if (!list.is_array()) {
                Problem(path_, "expected a list of components");
            } else {
                for (size_t i = 0; i < list.size(); ++i) {
                    PathScope item(*this, i);
                    BuildComponent(list[i], obj);
                }
            }
        }
        if (entry.contains("children")) {
            PathScope scope(*this, "children");
            const nlohmann::json& list = entry["children"];
            if (!list.is_array()) {
                Problem(path_, "expected a list of object entries");
            } else {
                for (size_t i = 0; i < list.size(); ++i) {
                    PathScope item(*this, i);
                    BuildObject(list[i], *obj.CreateChild("GameObject"));
                }
            }
        }
    }

    // name, tag, layer, active, transform.
    void ApplyObjectValues(const nlohmann::json& entry, GameObject& obj) {
        auto value = [&](const char* key, auto&& apply) {
            if (!entry.contains(key)) return;
            PathScope scope(*this, key);
            Guard([&] { apply(entry[key]); });
        };
        value("name", [&](const nlohmann::json& v) { obj.SetName(content_detail::ReadString(v, *this)); });
        value("tag", [&](const nlohmann::json& v) { obj.SetTag(content_detail::ReadString(v, *this)); });
        value("layer", [&](const nlohmann::json& v) {
            if (v.is_string()) {
                int layer = Layers::NameToLayer(v.get<std::string>());
                if (layer < 0) Fail("a layer number or a layer name from layers.json", v);
                obj.SetLayer(layer);
            } else {
                obj.SetLayer(static_cast<int>(content_detail::ReadInteger(v, 0, 31, *this)));
            }
        });
        value("active", [&](const nlohmann::json& v) { obj.SetActive(content_detail::ReadBool(v, *this)); });
        if (!entry.contains("transform")) return;
        PathScope scope(*this, "transform");
        const nlohmann::json& t = entry["transform"];
        if (!t.is_object()) {
            Problem(path_, "expected {\"position\", \"rotation\", \"scale\"}");
            return;
        }
        CheckKeys(t, kTransformKeys, "a transform");
        Transform& tr = obj.transform();
        auto part = [&](const char* key, auto&& apply) {
            if (!t.contains(key)) return;
            PathScope s(*this, key);
            Guard([&] { apply(t[key]); });
        };
        part("position", [&](const nlohmann::json& v) {
            glm::vec3 p;
            ReadContentValue(v, p, *this);
            tr.SetLocalPosition(p);
        });
        part("rotation", [&](const nlohmann::json& v) {
            glm::quat q;
            ReadContentValue(v, q, *this);
            tr.SetLocalRotation(q);
        });
        part("scale", [&](const nlohmann::json& v) {
            glm::vec3 s;
            if (v.is_number()) s = glm::vec3(content_detail::ReadFloat(v, *this));
            else ReadContentValue(v, s, *this);
            tr.SetLocalScale(s);
        });
    }

    void BuildComponent(const nlohmann::json& entry, GameObject& obj) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Problem(path_, "expected a component {\"type\": \"Name\", fields...}");
            return;
        }
        std::string type = entry["type"].get<std::string>();
        const ComponentRegistry::TypeInfo* info = registry().Find(type);
        if (!info || info->kind != ComponentRegistry::Kind::Component) {
            PathScope scope(*this, "type");
            Problem(path_, "unknown component type \"" + type + "\"");
            return;
        }
        Component* c = obj.AddComponentWithCloner(info->makeComponent(), info->cloner);
        ApplyComponentFields(*info, *c, obj, entry, true);
    }

    void ApplyComponentFields(const ComponentRegistry::TypeInfo& info, Component& c, GameObject& obj,
                              const nlohmann::json& fields, bool hasType) {
        GameObject* savedHolder = holder_;
        holder_ = &obj;
        if (fields.contains("enabled")) {
            PathScope scope(*this, "enabled");
            Guard([&] { c.SetEnabled(content_detail::ReadBool(fields["enabled"], *this)); });
        }
        std::vector<std::string> reserved = {"enabled"};
        if (hasType) reserved.push_back("type");
        ApplyFields(info, info.componentOwner(&c), fields, reserved);
        holder_ = savedHolder;
    }

    void ApplyFields(const ComponentRegistry::TypeInfo& info, void* owner, const nlohmann::json& fields,
                     const std::vector<std::string>& reserved) {
        if (!fields.is_object()) {
            Problem(path_, "expected an object of " + info.name + " fields");
            return;
        }
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (Contains(reserved, it.key())) continue;
            PathScope scope(*this, it.key());
            const ComponentRegistry::FieldInfo* field = info.FindField(it.key());
            if (!field) {
                std::vector<std::string> known = reserved;
                for (auto& f : info.fields) known.push_back(f.name);
                Problem(path_, "unknown field \"" + it.key() + "\" of " + info.name + " (known: " + List(known) + ")");
                continue;
            }
            ReadField(*field, owner, *it);
        }
    }

    // A copy of another template file, built from its entries, then changed by
    // this entry's values, extra components and children, and overrides.
    void BuildFromTemplate(const nlohmann::json& entry, GameObject& obj) {
        CheckKeys(entry, kTemplateKeys, "a template entry");
        std::string file;
        const nlohmann::json* doc = nullptr;
        {
            PathScope scope(*this, "template");
            try {
                file = loader_.Normalize(content_detail::ReadFileName(entry["template"], *this));
                if (file.empty()) Fail("a template file", entry["template"]);
                if (std::find(nesting_.begin(), nesting_.end(), file) != nesting_.end())
                    Fail("template " + file + " contains itself");
                doc = &loader_.Document(file, session_);
                if (KindOf(*doc) != FileKind::Template) Fail(file + " is not a template file");
            } catch (const FieldError& e) {
                Problem(e.jsonPath(), e.what());
                return;
            } catch (const FileFailure& e) {
                Problem(path_, e.what());
                return;
            }
        }
        // The copy's own references stay inside the copy: its root is the
        // scope of its absolute paths, and its problems name its file.
        std::string savedFile = file_, savedPath = path_;
        GameObject* savedScope = scopeRoot_;
        auto* savedSceneRoots = sceneRoots_;
        file_ = file;
        path_.clear();
        scopeRoot_ = &obj;
        sceneRoots_ = nullptr;
        nesting_.push_back(file);
        const size_t firstPending = pending_.size();
        BuildObject(*doc, obj);
        // The copy is whole now and its references never leave it: resolve
        // them before this entry's overrides rename or replace its objects.
        const size_t from = std::min(firstPending, pending_.size());
        for (size_t i = from; i < pending_.size(); ++i) Resolve(pending_[i]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(from), pending_.end());
        nesting_.pop_back();
        file_ = savedFile;
        path_ = savedPath;
        scopeRoot_ = savedScope;
        sceneRoots_ = savedSceneRoots;

        ApplyObjectValues(entry, obj);
        AddComponentsAndChildren(entry, obj);
        if (!entry.contains("overrides")) return;
        PathScope scope(*this, "overrides");
        const nlohmann::json& list = entry["overrides"];
        if (!list.is_array()) {
            Problem(path_, "expected a list of overrides {\"path\", \"component\", \"values\"}");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            PathScope item(*this, i);
            ApplyOverride(list[i], obj);
        }
    }

    void ApplyOverride(const nlohmann::json& o, GameObject& copyRoot) {
        if (!o.is_object() || !o.contains("values")) {
            Problem(path_, "expected an override {\"path\", \"component\", \"index\", \"values\"}");
            return;
        }
        CheckKeys(o, kOverrideKeys, "an override");
        GameObject* target = &copyRoot;
        if (o.contains("path")) {
            PathScope scope(*this, "path");
            if (!o["path"].is_string()) {
                Problem(path_, "expected a path inside the template copy");
                return;
            }
            std::string path = o["path"].get<std::string>();
            target = Walk(&copyRoot, &copyRoot, nullptr, path);
            if (!target) {
                Problem(path_, "no object \"" + path + "\" in the copy of the template");
                return;
            }
        }
        PathScope values(*this, "values");
        if (!o.contains("component")) {
            if (!o["values"].is_object()) {
                Problem(path_, "expected object values {\"name\", \"tag\", \"layer\", \"active\", \"transform\"}");
                return;
            }
            CheckKeys(o["values"], kValueKeys, "object values");
            ApplyObjectValues(o["values"], *target);
            return;
        }
        if (!o["component"].is_string()) {
            Problem(path_, "expected a component type name in \"component\"");
            return;
        }
        std::string type = o["component"].get<std::string>();
        uint64_t index = 0;
        if (o.contains("index")) {
            if (!o["index"].is_number_unsigned()) {
                Problem(path_, "expected \"index\" to be the number of the component among those of its type, from 0");
                return;
            }
            index = o["index"].get<uint64_t>();
        }
        const ComponentRegistry::TypeInfo* info = registry().Find(type);
        Component* found = nullptr;
        uint64_t seen = 0;
        for (auto& c : target->components())
            if (c->TypeName() == type && seen++ == index) found = c.get();
        if (!info || info->kind != ComponentRegistry::Kind::Component || !found) {
            Problem(path_, "object \"" + target->name() + "\" of the copy has no " + type + " component to override");
            return;
        }
        ApplyComponentFields(*info, *found, *target, o["values"], false);
    }

    // Follows a path of child names from start ("/..." from the scope root).
    static GameObject* Walk(GameObject* holder, GameObject* scopeRoot,
                            std::vector<std::unique_ptr<GameObject>>* sceneRoots, const std::string& path) {
        GameObject* cur = holder;
        size_t pos = 0;
        bool sceneLevel = false;
        if (!path.empty() && path[0] == '/') {
            cur = scopeRoot;
            sceneLevel = sceneRoots != nullptr;
            pos = 1;
        }
        while (pos <= path.size()) {
            size_t end = path.find('/', pos);
            if (end == std::string::npos) end = path.size();
            std::string seg = path.substr(pos, end - pos);
            pos = end + 1;
            if (seg.empty() || seg == ".") continue;
            if (sceneLevel) {
                // The first name picks one of the scene's root objects.
                cur = nullptr;
                for (auto& r : *sceneRoots)
                    if (r->name() == seg) {
                        cur = r.get();
                        break;
                    }
                sceneLevel = false;
            } else if (seg == "..") {
                // A template's references never leave the template.
                cur = (cur == scopeRoot) ? nullptr : cur->parent();
            } else {
                GameObject* next = nullptr;
                for (auto& c : cur->children())
                    if (c->name() == seg) {
                        next = c.get();
                        break;
                    }
                cur = next;
            }
            if (!cur) return nullptr;
        }
        return sceneLevel ? nullptr : cur;
    }

    void Resolve(Pending& p) {
        std::string path = p.text, component;
        if (auto hash = path.find('#'); hash != std::string::npos) {
            component = path.substr(hash + 1);
            path = path.substr(0, hash);
        }
        GameObject* target = Walk(p.holder, p.scopeRoot, p.sceneRoots, path);
        if (!target) {
            session_.problems.push_back(
                {p.file, p.jsonPath, "reference \"" + p.text + "\" names no object (from " + p.holder->Path() + ")"});
            return;
        }
        Object* picked = p.request.pick(*target, component);
        if (!picked) {
            std::string what = component.empty() ? p.request.expected : "a " + component + " component that fits the field";
            session_.problems.push_back(
                {p.file, p.jsonPath, "reference \"" + p.text + "\": " + target->name() + " has no " + what});
            return;
        }
        p.request.assign(picked);
    }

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
    int depth_ = 0;
};

// ------------------------------------------------------------------ loader

ContentLoader::ContentLoader(std::filesystem::path root, const ComponentRegistry& registry)
    : registry_(&registry) {
    std::error_code ec;
    root_ = std::filesystem::absolute(root, ec).lexically_normal();
    if (ec) root_ = root;
    if (!std::filesystem::is_directory(root_, ec))
        throw ContentError({{root_.string(), "", "content folder not found (looked for " + root_.string() + ")"}});
    RegisterEngineMethods();
    ReadLayers();
}

ContentLoader::~ContentLoader() = default;

std::string ContentLoader::Normalize(const std::string& file) const {
    std::filesystem::path p(file);
    if (file.empty() || p.is_absolute()) throw FileFailure("expected a file under the content folder, got \"" + file + "\"");
    p = p.lexically_normal();
    if (!p.empty() && *p.begin() == "..") throw FileFailure("file \"" + file + "\" is outside the content folder");
    return p.generic_string();
}

const nlohmann::json& ContentLoader::Document(const std::string& file, Session& session) {
    auto it = documents_.find(file);
    if (it != documents_.end()) return it->second;
    std::filesystem::path full = root_ / file;
    std::ifstream in(full, std::ios::binary);
    if (!in || std::filesystem::is_directory(full)) throw FileFailure("no such file " + file + " (looked for " + full.string() + ")");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    try {
        auto doc = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
        return documents_.emplace(file, std::move(doc)).first->second;
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        if (auto pos = what.find("parse error"); pos != std::string::npos) what = what.substr(pos);
        session.problems.push_back({file, "", "malformed JSON at " + Where(text, e.byte) + ": " + what});
        throw FileFailure("could not read " + file);
    }
}

ContentLoader::FileKind ContentLoader::KindOf(const nlohmann::json& document) {
    if (!document.is_object()) return FileKind::Template;
    if (document.contains("layers") && document.size() == 1) return FileKind::Layers;
    if (document.contains("objects") && !document.contains("name")) return FileKind::Scene;
    if (document.contains("type") && !document.contains("components")) return FileKind::Asset;
    return FileKind::Template;
}

GameObject* ContentLoader::TemplateIn(const std::string& file, Session& session) {
    // A template being built may be referred to from inside itself.
    if (auto it = templates_.find(file); it != templates_.end()) return it->second.get();
    const nlohmann::json& doc = Document(file, session);
    if (KindOf(doc) != FileKind::Template) throw FileFailure(file + " is not a template file");
    auto root = GameObject::CreateTemplate("GameObject");
    GameObject* raw = root.get();
    templates_.emplace(file, std::move(root));
    session.newTemplates.push_back(file);
    size_t before = session.problems.size();
    Builder builder(*this, session, file);
    builder.BuildTemplate(doc, *raw);
    builder.Finish();
    if (session.problems.size() != before) throw FileFailure("template " + file + " has problems");
    return raw;
}

DataAsset* ContentLoader::AssetIn(const std::string& file, Session& session) {
    if (auto it = assets_.find(file); it != assets_.end()) return it->second.get();
    const nlohmann::json& doc = Document(file, session);
    if (KindOf(doc) != FileKind::Asset) throw FileFailure(file + " is not a data asset file (it has no \"type\")");
    const nlohmann::json& type = doc["type"];
    const ComponentRegistry::TypeInfo* info = type.is_string() ? registry_->Find(type.get<std::string>()) : nullptr;
    if (!info || info->kind != ComponentRegistry::Kind::Asset) {
        session.problems.push_back({file, "/type", "unknown data asset type " + type.dump()});
        throw FileFailure("data asset " + file + " has problems");
    }
    auto asset = info->makeAsset();
    asset->assetPath_ = file;
    asset->typeName_ = info->name;
    DataAsset* raw = asset.get();
    assets_.emplace(file, std::move(asset));
    session.newAssets.push_back(file);
    size_t before = session.problems.size();
    Builder builder(*this, session, file);
    builder.BuildAsset(doc, *info, *raw);
    builder.Finish();
    if (session.problems.size() != before) throw FileFailure("data asset " + file + " has problems");
    return raw;
}

template <class Fn> auto ContentLoader::RunSession(Fn&& fn) {
    if (session_) throw std::logic_error("content loads do not nest");
    Session session;
    session_ = &session;
    struct Clear {
        Session*& s;
        ~Clear() { s = nullptr; }
    } clear{session_};
    auto fail = [&] {
        for (auto& f : session.newTemplates) templates_.erase(f);
        for (auto& f : session.newAssets) assets_.erase(f);
        throw ContentError(std::move(session.problems));
    };
    using Result = decltype(fn(session));
    if constexpr (std::is_void_v<Result>) {
        try {
            fn(session);
        } catch (const FileFailure&) {
            if (session.problems.empty()) throw;
        }
        if (!session.problems.empty()) fail();
    } else {
        Result result{};
        try {
            result = fn(session);
        } catch (const FileFailure&) {
            if (session.problems.empty()) throw;
        }
        if (!session.problems.empty()) fail();
        return result;
    }
}

namespace {
// A whole file that failed before any of its content was read.
template <class Fn> auto AtFile(const std::string& file, Fn&& fn) {
    try {
        return fn();
    } catch (const FileFailure& e) {
        throw ContentError({{file, "", e.what()}});
    }
}
}  // namespace

TemplateRef ContentLoader::LoadTemplate(const std::string& file) {
    return AtFile(file, [&] {
        std::string normal = Normalize(file);
        GameObject* root = RunSession([&](Session& s) { return TemplateIn(normal, s); });
        return TemplateRef(root, normal);
    });
}

DataAsset& ContentLoader::LoadAsset(const std::string& file) {
    return *AtFile(file, [&] {
        std::string normal = Normalize(file);
        return RunSession([&](Session& s) { return AssetIn(normal, s); });
    });
}

void ContentLoader::LoadScene(Scene& scene, const std::string& file) {
    std::vector<std::unique_ptr<GameObject>> roots;
    float fixedDeltaTime = 0.0f;
    AtFile(file, [&] {
        std::string normal = Normalize(file);
        RunSession([&](Session& s) {
            const nlohmann::json& doc = Document(normal, s);
            if (KindOf(doc) != FileKind::Scene) throw FileFailure(normal + " is not a scene file (it has no \"objects\")");
            Builder builder(*this, s, normal);
            builder.BuildScene(doc, roots, fixedDeltaTime);
            builder.Finish();
        });
    });
    if (fixedDeltaTime > 0.0f) scene.world().time().fixedDeltaTime = fixedDeltaTime;
    // Every root is in the scene before any of them wakes up.
    std::vector<bool> active;
    for (auto& r : roots) {
        active.push_back(r->activeSelf());
        r->SetActive(false);
    }
    std::vector<GameObject*> added;
    for (auto& r : roots) added.push_back(scene.world().AddRoot(scene, std::move(r)));
    for (size_t i = 0; i < added.size(); ++i)
        if (active[i]) added[i]->SetActive(true);
}

void ContentLoader::InstallSceneLoader(World& world) {
    world.SetSceneLoader([this](Scene& scene, const std::string& name) { LoadScene(scene, SceneFile(name)); });
}

std::vector<ContentProblem> ContentLoader::CheckAll() {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(root_).generic_string());
    std::sort(files.begin(), files.end());

    std::vector<ContentProblem> problems;
    auto add = [&](const std::vector<ContentProblem>& found) {
        for (auto& p : found) {
            bool seen = std::any_of(problems.begin(), problems.end(), [&](auto& q) { return q.Text() == p.Text(); });
            if (!seen) problems.push_back(p);
        }
    };
    for (auto& file : files) {
        try {
            std::vector<std::unique_ptr<GameObject>> roots;
            RunSession([&](Session& s) {
                const nlohmann::json& doc = Document(file, s);
                switch (KindOf(doc)) {
                    case FileKind::Layers: break;  // read when the loader was made
                    case FileKind::Asset: AssetIn(file, s); break;
                    case FileKind::Template: TemplateIn(file, s); break;
                    case FileKind::Scene: {
                        float dt = 0;
                        Builder builder(*this, s, file);
                        builder.BuildScene(doc, roots, dt);
                        builder.Finish();
                        break;
                    }
                }
            });
        } catch (const ContentError& e) {
            add(e.problems());
        } catch (const FileFailure& e) {
            add({{file, "", e.what()}});
        }
    }
    return problems;
}

void ContentLoader::ReadLayers() {
    std::filesystem::path full = root_ / "layers.json";
    if (!std::filesystem::exists(full)) return;
    RunSession([&](Session& s) {
        const nlohmann::json& doc = Document("layers.json", s);
        if (KindOf(doc) != FileKind::Layers || !doc["layers"].is_object()) {
            s.problems.push_back({"layers.json", "", "expected {\"layers\": {\"Name\": number, ...}}"});
            return;
        }
        for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
            // Read wide: a huge number must not wrap into 0-31.
            const bool valid = it->is_number_unsigned() ? it->get<uint64_t>() <= 31
                                                        : it->is_number_integer() && it->get<int64_t>() >= 0 &&
                                                              it->get<int64_t>() <= 31;
            if (!valid || it.key().empty()) {
                s.problems.push_back({"layers.json", "/layers/" + it.key(), "expected a layer number from 0 to 31"});
                continue;
            }
            Layers::Set(static_cast<int>(it->get<int64_t>()), it.key());
        }
    });
}

void ContentLoader::RegisterEngineMethods() {
    using ArgKind = MethodRegistry::ArgKind;
    auto objectOf = [](Object& target) -> GameObject& {
        if (auto* o = dynamic_cast<GameObject*>(&target)) return *o;
        if (auto* c = dynamic_cast<Component*>(&target)) return c->gameObject();
        throw std::invalid_argument(target.DisplayName() + " is not an object or a component");
    };
    MethodRegistry::Register("GameObject.SetActive", ArgKind::Bool, [objectOf](Object& target, const BindingArg& arg) {
        objectOf(target).SetActive(std::get<bool>(arg));
    });
    MethodRegistry::Register("GameObject.Destroy", ArgKind::None, [objectOf](Object& target, const BindingArg&) {
        GameObject& o = objectOf(target);
        if (World* w = o.world()) w->Destroy(&o);
    });
    MethodRegistry::Register("Component.SetEnabled", ArgKind::Bool, [](Object& target, const BindingArg& arg) {
        auto* c = dynamic_cast<Component*>(&target);
        if (!c) throw std::invalid_argument(target.DisplayName() + " is not a component");
        c->SetEnabled(std::get<bool>(arg));
    });
}

}  // namespace engine
