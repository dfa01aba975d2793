// Overrides: an entry that copies another template file builds that file's
// entries into the object, resolves the copy's own references inside the copy,
// then applies this entry's values, extra components and children, and its
// overrides ({"path", "component", "index", "values"}). A copy costs as much as
// building its file again; an override walks its path (one child scan per
// segment) and scans the target's components once.
#include "engine/content/ContentBuilder.h"

#include <algorithm>

namespace engine {

using namespace content_build;

void ContentLoader::Builder::BuildFromTemplate(const nlohmann::json& entry, GameObject& obj) {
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
    session_.chain.push_back(file);
    const size_t firstPending = pending_.size();
    BuildObject(*doc, obj);
    // The copy is whole now and its references never leave it: resolve
    // them before this entry's overrides rename or replace its objects.
    const size_t from = std::min(firstPending, pending_.size());
    for (size_t i = from; i < pending_.size(); ++i) Resolve(pending_[i]);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(from), pending_.end());
    nesting_.pop_back();
    session_.chain.pop_back();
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

void ContentLoader::Builder::ApplyOverride(const nlohmann::json& o, GameObject& copyRoot) {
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

}  // namespace engine
