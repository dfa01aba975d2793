// Object building: an entry's name, tag, layer, active flag and transform
// (positions in metres, rotations as quaternions or Euler degrees, scales as
// factors), its components and their fields, its children; a data asset's
// fields. One pass over the entries, linear in their number and in the size of
// their values; a field read again (an override) first drops the deferred work of
// its earlier read, which costs one set lookup per field.
#include "engine/content/ContentBuilder.h"

#include <algorithm>
#include <utility>

#include "engine/content/Layers.h"
#include "engine/scene/Transform.h"

namespace engine {

using namespace content_build;

bool content_build::Contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string content_build::List(const std::vector<std::string>& keys) {
    std::string out;
    for (auto& k : keys) out += (out.empty() ? "" : ", ") + k;
    return out;
}

// The file stays on the session's chain for as long as this builder lives. The destructor pops the
// last entry, not a named one, so nested builders must end in the reverse order of their creation.
ContentLoader::Builder::Builder(ContentLoader& loader, Session& session, const std::string& file)
    : ReadContext(*loader.registry_), loader_(loader), session_(session), file_(file) {
    nesting_.push_back(file);
    session_.chain.push_back(file);
}

ContentLoader::Builder::~Builder() {
    if (!session_.chain.empty()) session_.chain.pop_back();
}

// The count belongs to the session, so files loaded from within other files share one limit. The
// problem is recorded before the throw because Asset and Template pass LoadTooLarge on without
// adding a message. The chain reads from the outermost file inwards, as in "a -> b -> c".
void ContentLoader::Builder::CountObject() {
    if (++session_.objects <= kMaxObjectsPerLoad) return;
    std::string chain;
    for (auto& f : session_.chain) chain += (chain.empty() ? "" : " -> ") + f;
    session_.problems.push_back({file_, path_,
                                 "the load makes more than " + std::to_string(kMaxObjectsPerLoad) +
                                     " objects (copies of copies of templates?); it stopped while building " + chain});
    throw LoadTooLarge("too many objects");
}

void ContentLoader::Builder::BuildTemplate(const nlohmann::json& doc, GameObject& root) {
    // Set before building, because Defer stores it with each reference it queues.
    scopeRoot_ = &root;
    BuildObject(doc, root);
}

void ContentLoader::Builder::BuildScene(const nlohmann::json& doc, std::vector<std::unique_ptr<GameObject>>& roots,
                                        float& fixedDeltaTime) {
    // Reading a missing key of a const JSON object is undefined behaviour, so presence is tested
    // before each lookup by key.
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
            // Written as a negated comparison so that NaN fails as well as zero and negatives. The
            // caller's value is assigned only after this test, so a bad entry leaves it unchanged.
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
    // Every root is made before the first is filled, so roots[i] matches objects[i] throughout. An
    // entry that turns out malformed still leaves its empty object in the list.
    for (size_t i = 0; i < objects.size(); ++i) roots.push_back(GameObject::CreateTemplate("GameObject"));
    for (size_t i = 0; i < objects.size(); ++i) {
        PathScope item(*this, i);
        BuildObject(objects[i], *roots[i]);
    }
    return;
}

void ContentLoader::Builder::BuildAsset(const nlohmann::json& doc, const ComponentRegistry::TypeInfo& info,
                                        DataAsset& asset) {
    if (!info.checks.empty()) checked_.push_back({info.assetOwner(&asset), &info, file_, path_});
    if (doc.contains("asset"))
        ApplyFields(info, info.assetOwner(&asset), doc, {"asset"});
    else
        ApplyFields(info, info.assetOwner(&asset), doc, {"type"});
}

DataAsset* ContentLoader::Builder::Asset(const std::string& file) {
    try {
        return loader_.AssetIn(loader_.Normalize(file), session_);
    } catch (const LoadTooLarge&) {
        throw;
    } catch (const FileFailure& e) {
        Fail(e.what());
    }
}

TemplateRef ContentLoader::Builder::Template(const std::string& file) {
    try {
        std::string normal = loader_.Normalize(file);
        return TemplateRef(loader_.TemplateIn(normal, session_), normal);
    } catch (const LoadTooLarge&) {
        throw;
    } catch (const FileFailure& e) {
        Fail(e.what());
    }
}

void ContentLoader::Builder::AfterResolve(std::function<void()> action) {
    // The action is stored with its file, its path and the field being read, so that DropDeferred
    // can find it if that field is read again.
    after_.push_back({file_, path_, std::move(action), slot_});
    NoteWork();
}

void ContentLoader::Builder::UseSprite(const std::string& name) {
    if (name.empty()) return;
    if (const std::string& problem = loader_.SpriteProblem(name); !problem.empty()) Fail(problem);
}

void ContentLoader::Builder::Defer(std::string refText, RefRequest request) {
    // ApplyComponentFields sets holder_ to the object whose component is being filled. Without a
    // holder there is no object to tie the reference to, so it is refused here and not queued.
    if (!holder_) Fail("a data asset cannot refer to objects; got \"" + refText + "\"");
    pending_.push_back({file_, path_, std::move(refText), holder_, scopeRoot_, sceneRoots_, std::move(request), slot_});
    NoteWork();
}

void ContentLoader::Builder::NoteWork() {
    // Work queued outside a field read has no owner, so it is not tracked and a later override
    // does not drop it.
    if (slot_.owner) slotsWithWork_.insert(slot_);
}

void ContentLoader::Builder::DropDeferred(const Slot& slot) {
    // Only fields read before (overrides) have work to drop; the rest pay a lookup.
    if (!slotsWithWork_.erase(slot)) return;
    std::erase_if(pending_, [&](const Pending& p) { return p.slot == slot; });
    std::erase_if(after_, [&](const After& a) { return a.slot == slot; });
}

void ContentLoader::Builder::ReadField(const ComponentRegistry::FieldInfo& field, void* owner,
                                       const nlohmann::json& value) {
    Slot slot{owner, field.name};
    DropDeferred(slot);
    Slot saved = std::exchange(slot_, slot);
    bool ok = false;
    Guard([&] {
        field.read(owner, value, *this);
        ok = true;
    });
    slot_ = std::move(saved);
    if (!ok) {
        DropDeferred(slot);
        failedOwners_.insert(owner);
    }
}

void ContentLoader::Builder::Problem(const std::string& jsonPath, const std::string& message) {
    session_.problems.push_back({file_, jsonPath, message});
}

// Reports each unknown key at its own path and goes on, so one misspelling does not hide the next.
// The entry must be a JSON object, since key() throws on other kinds.
void ContentLoader::Builder::CheckKeys(const nlohmann::json& entry, const std::vector<std::string>& known,
                                       const std::string& what) {
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (!Contains(known, it.key())) {
            PathScope scope(*this, it.key());
            Problem(path_, "unknown key \"" + it.key() + "\" of " + what + " (known: " + List(known) + ")");
        }
}

void ContentLoader::Builder::BuildObject(const nlohmann::json& entry, GameObject& obj) {
    // Lowers the depth again on every way out, early returns and exceptions included.
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(depth_);
    // Bounds the recursion through children; an object at exactly kMaxObjectDepth is still built.
    if (depth_ > kMaxObjectDepth) {
        Problem(path_, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return;
    }
    // Counted before the entry's shape is checked, so malformed entries use up the limit too.
    CountObject();
    if (!entry.is_object()) {
        Problem(path_, "expected an object entry {\"name\", \"components\", ...}");
        return;
    }
    // The keys of such an entry are left to BuildFromTemplate and are not checked against
    // kObjectKeys here.
    if (entry.contains("template")) {
        BuildFromTemplate(entry, obj);
        return;
    }
    CheckKeys(entry, kObjectKeys, "an object entry");
    ApplyObjectValues(entry, obj);
    AddComponentsAndChildren(entry, obj);
}

// The two lists are independent: a malformed "components" is reported and the children are still
// built. Components come first, in list order.
void ContentLoader::Builder::AddComponentsAndChildren(const nlohmann::json& entry, GameObject& obj) {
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

void ContentLoader::Builder::ApplyObjectValues(const nlohmann::json& entry, GameObject& obj) {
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
        if (v.is_number())
            s = glm::vec3(content_detail::ReadFloatIn(v, nullptr, *this));
        else
            ReadContentValue(v, s, *this);
        tr.SetLocalScale(s);
    });
}

void ContentLoader::Builder::BuildComponent(const nlohmann::json& entry, GameObject& obj) {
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
    if (!info->checks.empty()) checked_.push_back({info->componentOwner(c), info, file_, path_});
    ApplyComponentFields(*info, *c, obj, entry, true);
}

void ContentLoader::Builder::ApplyComponentFields(const ComponentRegistry::TypeInfo& info, Component& c,
                                                  GameObject& obj, const nlohmann::json& fields, bool hasType) {
    // Kept so that the holder of an enclosing call is back in force once these fields are done.
    GameObject* savedHolder = holder_;
    holder_ = &obj;
    // Handled here for every component and then reserved, so ApplyFields neither reports it as
    // unknown nor applies it twice when the type also registers an "enabled" of its own.
    if (fields.contains("enabled")) {
        PathScope scope(*this, "enabled");
        Guard([&] { c.SetEnabled(content_detail::ReadBool(fields["enabled"], *this)); });
    }
    std::vector<std::string> reserved = {"enabled"};
    // Without hasType, "type" is looked up like any other field.
    if (hasType) reserved.push_back("type");
    // componentOwner casts to the registered type before the pointer becomes void*. The field
    // functions cast it straight back to that type, which would give a wrong address under
    // multiple inheritance if a plain Component* were passed.
    ApplyFields(info, info.componentOwner(&c), fields, reserved);
    holder_ = savedHolder;
}

void ContentLoader::Builder::ApplyFields(const ComponentRegistry::TypeInfo& info, void* owner,
                                         const nlohmann::json& fields, const std::vector<std::string>& reserved) {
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
        if (!info.checks.empty()) written_[Slot{owner, field->name}] = {file_, path_};
        ReadField(*field, owner, *it);
    }
}

void ContentLoader::Builder::RunChecks() {
    for (const Checked& c : checked_) {
        // A field that could not be read is reported already; what a check
        // would say about the rest of its object is only noise.
        if (failedOwners_.count(c.owner)) continue;
        for (const auto& check : c.info->checks) {
            std::vector<FieldProblem> found;
            try {
                found = check(c.owner);
            } catch (const std::exception& e) {
                session_.problems.push_back({c.file, c.jsonPath, c.info->name + " cannot be checked: " + e.what()});
                continue;
            }
            for (const FieldProblem& p : found) {
                // At the place that wrote the field last (an override of a
                // copy, say), else where the field would be in the entry.
                const std::string_view first = std::string_view(p.field).substr(0, p.field.find('/'));
                auto it = written_.find(Slot{c.owner, first});
                if (it != written_.end())
                    session_.problems.push_back({it->second.file, it->second.jsonPath + p.field.substr(first.size()), p.Text()});
                else
                    session_.problems.push_back({c.file, c.jsonPath + "/" + p.field, p.Text()});
            }
        }
    }
    checked_.clear();
    written_.clear();
    failedOwners_.clear();
}

}  // namespace engine
