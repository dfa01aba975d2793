// Reference resolution: a reference names an object by a path of child names
// inside its template ("a/b", "../c", "/root/a" from the template's root or, in
// a scene, from the scene's root objects), optionally "#Component". References
// are deferred while a tree is built and resolved when it is whole; then the
// property setters run, and then the checks of the components and data assets
// built. Each resolution walks its path: one scan of the
// children per segment.
#include "engine/content/ContentBuilder.h"

namespace engine {

using namespace content_build;

void ContentLoader::Builder::Finish() {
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
    RunChecks();
}

GameObject* ContentLoader::Builder::Walk(GameObject* holder, GameObject* scopeRoot,
                                         std::vector<std::unique_ptr<GameObject>>* sceneRoots,
                                         const std::string& path) {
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

void ContentLoader::Builder::Resolve(Pending& p) {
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

}  // namespace engine
