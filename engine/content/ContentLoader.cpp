// The loader itself: files under the content root (read and parsed once, kept
// while the loader lives), load sessions that keep all of a load or none of
// it, scene loads, the whole-folder check and layers.json. File names are
// relative to the root with "/"; a load costs one parse per new file plus the
// building (see ContentBuilder.h); CheckAll loads every .json under the root.
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/base/JsonReader.h"
#include "engine/content/ContentBuilder.h"
#include "engine/content/EngineMethods.h"
#include "engine/content/Layers.h"
#include "engine/content/SpriteNames.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

using content_build::FileFailure;

// A content file is kilobytes; one far larger is not content, and reading it
// whole would only exhaust memory.
constexpr uintmax_t kMaxFileBytes = uintmax_t{64} << 20;

}  // namespace


// Fixes the root first, because ReadLayers looks for its file under root_. The registry is kept by
// address and consulted when assets load, so it must outlive the loader.
ContentLoader::ContentLoader(std::filesystem::path root, const ComponentRegistry& registry)
    : registry_(&registry) {
    std::error_code ec;
    root_ = std::filesystem::absolute(root, ec).lexically_normal();
    // If the path cannot be made absolute it is used as given, and the folder check below decides.
    if (ec) root_ = root;
    if (!std::filesystem::is_directory(root_, ec))
        throw ContentError({{root_.string(), "", "content folder not found (looked for " + root_.string() + ")"}});
    engine::RegisterEngineMethods();
    ReadLayers();
}

ContentLoader::~ContentLoader() = default;

// Looks each name up once and keeps the answer, so a sprite file added or removed later goes
// unnoticed while this loader lives.
const std::string& ContentLoader::SpriteProblem(const std::string& name) {
    auto it = spriteProblems_.find(name);
    if (it == spriteProblems_.end()) it = spriteProblems_.emplace(name, SpriteNames::Problem(root_, name)).first;
    return it->second;
}

// Gives a file one spelling, which is also its key in the caches: "units/./a.json" and
// "units/b/../a.json" both become "units/a.json". The work is on the text of the path alone;
// whether the file exists is left to Document.
std::string ContentLoader::Normalize(const std::string& file) const {
    std::filesystem::path p(file);
    if (file.empty() || p.is_absolute()) throw FileFailure("expected a file under the content folder, got \"" + file + "\"");
    p = p.lexically_normal();
    // After normalising, a ".." that climbs out can only stand at the front: "a/../../x.json" has
    // become "../x.json", so testing the first part is enough.
    if (!p.empty() && *p.begin() == "..") throw FileFailure("file \"" + file + "\" is outside the content folder");
    return p.generic_string();
}

// Expects a name already normalised. Only a successful parse is cached, and it stays even when the
// load that asked for it fails, so a later load reuses it without looking at the disk again.
const nlohmann::json& ContentLoader::Document(const std::string& file, Session& session) {
    auto it = documents_.find(file);
    if (it != documents_.end()) return it->second;
    std::filesystem::path full = root_ / file;
    std::error_code ec;
    // Only regular files: a folder, a device or a pipe would fail or never end.
    if (!std::filesystem::is_regular_file(full, ec)) {
        if (std::filesystem::exists(full, ec)) throw FileFailure(file + " is not a regular file (" + full.string() + ")");
        throw FileFailure("no such file " + file + " (looked for " + full.string() + ")");
    }
    // A size that cannot be read is passed over here, leaving the open below to report the
    // trouble. A file of exactly kMaxFileBytes is still accepted.
    if (auto size = std::filesystem::file_size(full, ec); !ec && size > kMaxFileBytes)
        throw FileFailure(file + " is too large to be content (" + std::to_string(size) + " bytes)");
    std::ifstream in(full, std::ios::binary);
    if (!in) throw FileFailure("cannot read " + file + " (" + full.string() + ")");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    try {
        auto doc = JsonReader::Parse(text, /*allowComments=*/true);
        return documents_.emplace(file, std::move(doc)).first->second;
    } catch (const JsonSyntaxError& e) {
        // The position of the syntax error goes into the session, so RunSession finds a problem
        // recorded and reports that, rather than passing on the shorter failure thrown next.
        session.problems.push_back({file, "", std::string("malformed JSON at ") + e.what()});
        throw FileFailure("could not read " + file);
    }
}

// Judges a file by its top-level keys, and the order of the tests matters. A "layers" key beside
// any other key does not make a layers file, "objects" together with "name" is no scene, and
// whatever matches nothing, a non-object included, counts as a template.
ContentLoader::FileKind ContentLoader::KindOf(const nlohmann::json& document) {
    if (!document.is_object()) return FileKind::Template;
    if (document.contains("layers") && document.size() == 1) return FileKind::Layers;
    if (document.contains("objects") && !document.contains("name")) return FileKind::Scene;
    if (document.contains("asset") && !document.contains("components")) return FileKind::Asset;
    if (document.contains("type") && !document.contains("components")) return FileKind::Asset;
    return FileKind::Template;
}

// Returns the cached template or builds it within the running session. The result is never null: a
// failure leaves by exception.
GameObject* ContentLoader::TemplateIn(const std::string& file, Session& session) {
    // A template being built may be referred to from inside itself.
    if (auto it = templates_.find(file); it != templates_.end()) return it->second.get();
    const nlohmann::json& doc = Document(file, session);
    if (KindOf(doc) != FileKind::Template) throw FileFailure(file + " is not a template file");
    auto root = GameObject::CreateTemplate("GameObject");
    GameObject* raw = root.get();
    // Registered before it is built, so that a reference to this file met during the build finds
    // this object instead of starting another build without end. Listing it in newTemplates lets a
    // failed session take it out again.
    templates_.emplace(file, std::move(root));
    session.newTemplates.push_back(file);
    size_t before = session.problems.size();
    Builder builder(*this, session, file);
    builder.BuildTemplate(doc, *raw);
    builder.Finish();
    // Compares counts because the session may already hold problems from other files: with 2
    // before and 2 after, this template is good; with 3 after, it or something loaded for it
    // failed.
    if (session.problems.size() != before) throw FileFailure("template " + file + " has problems");
    return raw;
}

// Works like TemplateIn, caching the asset before its fields are read, but first has to find the
// class to create from the file's own type name.
DataAsset* ContentLoader::AssetIn(const std::string& file, Session& session) {
    if (auto it = assets_.find(file); it != assets_.end()) return it->second.get();
    const nlohmann::json& doc = Document(file, session);
    if (KindOf(doc) != FileKind::Asset) throw FileFailure(file + " is not a data asset file (it has no \"type\")");
    // An asset whose class has a field called "type" names its own type under "asset".
    const char* typeKey = doc.contains("asset") ? "asset" : "type";
    // KindOf has established that one of the two keys is present, which the const operator[]
    // relies on.
    const nlohmann::json& type = doc[typeKey];
    const ComponentRegistry::TypeInfo* info = type.is_string() ? registry_->Find(type.get<std::string>()) : nullptr;
    if (!info || info->kind != ComponentRegistry::Kind::Asset) {
        session.problems.push_back({file, std::string("/") + typeKey, "unknown data asset type " + type.dump()});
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

// Runs fn as one load with its own Session. Problems recorded along the way are thrown together as
// a ContentError at the end, even if fn returned normally.
template <class Fn> auto ContentLoader::RunSession(Fn&& fn) {
    // Thrown before Clear exists, so a refused inner load leaves the outer one's session_ in
    // place.
    if (session_) throw std::logic_error("content loads do not nest");
    Session session;
    session_ = &session;
    struct Clear {
        // Resets session_ on each way out, exceptions included; otherwise the next load would be
        // refused as nested.
        Session*& s;
        ~Clear() { s = nullptr; }
    } clear{session_};
    // Erasing destroys what this load created, so pointers fn obtained to those objects are dead
    // afterwards. Entries from earlier loads are not in the lists and stay.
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
            // With nothing recorded, the failure itself is the only account of what went wrong, so
            // it goes on to the caller, who knows which file was asked for. Otherwise the recorded
            // problems say more and are thrown below.
            if (session.problems.empty()) throw;
        }
        if (!session.problems.empty()) fail();
    } else {
        // Starts as an empty value because fn may throw before assigning it; in that case problems
        // exist and fail() throws, so the empty value is not returned.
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
    // A ContentError passes through untouched, as it already names its files. The problem made
    // here carries the name as the caller wrote it, since Normalize may be what failed.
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
    // The dereference holds because AssetIn returns a real asset or throws, and RunSession turns a
    // recorded failure into an exception.
    return *AtFile(file, [&] {
        std::string normal = Normalize(file);
        return RunSession([&](Session& s) { return AssetIn(normal, s); });
    });
}

// Builds all roots outside the scene first, so a file with problems throws before the scene or the
// world's time step is touched.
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
    // Zero, the starting value, means the file set no step, and the world keeps its own.
    if (fixedDeltaTime > 0.0f) scene.world().time().fixedDeltaTime = fixedDeltaTime;
    // Every root is in the scene before any of them wakes up.
    std::vector<bool> active;
    // Remembers each root's own flag before switching it off. For roots that are on, off, on, the
    // list is true, false, true, and the last loop wakes only the first and third.
    for (auto& r : roots) {
        active.push_back(r->activeSelf());
        r->SetActive(false);
    }
    std::vector<GameObject*> added;
    // The move empties roots, so the pointers from AddRoot are what the last loop works on.
    for (auto& r : roots) added.push_back(scene.world().AddRoot(scene, std::move(r)));
    for (size_t i = 0; i < added.size(); ++i)
        if (active[i]) added[i]->SetActive(true);
}

void ContentLoader::InstallSceneLoader(World& world) {
    // The callback holds this loader's address, so the loader must outlive any scene load the
    // world makes through it.
    world.SetSceneLoader([this](Scene& scene, const std::string& name) { LoadScene(scene, SceneFile(name)); });
}

// Gathers problems instead of throwing them, giving each file a session of its own so that one
// broken file does not stop the rest.
std::vector<ContentProblem> ContentLoader::CheckAll() {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path().lexically_relative(root_).generic_string());
    // Directory iteration has no fixed order; sorting makes the report come out the same each
    // time.
    std::sort(files.begin(), files.end());

    std::vector<ContentProblem> problems;
    auto add = [&](const std::vector<ContentProblem>& found) {
        for (auto& p : found) {
            // A failed session discards its templates and assets, so a broken template used by two
            // files is built and reported again for each. Comparing the full text keeps one copy.
            bool seen = std::any_of(problems.begin(), problems.end(), [&](auto& q) { return q.Text() == p.Text(); });
            if (!seen) problems.push_back(p);
        }
    };
    for (auto& file : files) {
        try {
            // Declared outside the session because references are resolved against it in Finish().
            // The built objects are thrown away after each file.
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
    std::error_code ec;
    // symlink_status does not follow a link, so a dangling one counts as present and reaches the
    // error below instead of passing for a missing file, which is allowed.
    if (!std::filesystem::exists(std::filesystem::symlink_status(full, ec))) return;
    // Something in its place that cannot be read (a folder, say) is a content
    // error like a broken file, not a failure of the loader.
    if (!std::filesystem::is_regular_file(full, ec))
        throw ContentError({{"layers.json", "", "not a regular file (" + full.string() + ")"}});
    RunSession([&](Session& s) {
        const nlohmann::json& doc = Document("layers.json", s);
        // KindOf is asked first, so "layers" is looked up only once the key is known to exist.
        if (KindOf(doc) != FileKind::Layers || !doc["layers"].is_object()) {
            s.problems.push_back({"layers.json", "", "expected {\"layers\": {\"Name\": number, ...}}"});
            return;
        }
        for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
            // Read wide: a huge number must not wrap into 0-31.
            const bool valid = it->is_number_unsigned() ? it->get<uint64_t>() <= 31
                                                        : it->is_number_integer() && it->get<int64_t>() >= 0 &&
                                                              it->get<int64_t>() <= 31;
            // For example 4294967299 would become 3 if cut to 32 bits, but is refused at full
            // width; -1 and 3.0 are refused too. The loop goes on, so one load reports each bad
            // entry.
            if (!valid || it.key().empty()) {
                s.problems.push_back({"layers.json", "/layers/" + it.key(), "expected a layer number from 0 to 31"});
                continue;
            }
            Layers::Set(static_cast<int>(it->get<int64_t>()), it.key());
        }
    });
}

}  // namespace engine
