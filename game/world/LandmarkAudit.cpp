#include "game/world/LandmarkAudit.h"

#include <map>

#include "engine/scene/GameObject.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/park/Enclosure.h"
#include "game/world/PointOfInterest.h"
#include "game/world/SpecialDinoLair.h"

namespace game {

namespace {
// The object's path below the level root ("Landmarks/Meteor").
std::string PathIn(const engine::GameObject& o, const engine::GameObject& root) {
    std::string path;
    for (const engine::GameObject* p = &o; p && p != &root; p = p->parent())
        path = p->name() + (path.empty() ? "" : "/" + path);
    return path;
}
}  // namespace

std::string LandmarkAudit::KeyInPlay(const engine::GameObject& landmark, const engine::GameObject& levelRoot) {
    std::vector<std::string> names;
    for (const engine::GameObject* p = &landmark; p; p = p->parent()) {
        names.insert(names.begin(), p == &levelRoot ? p->name() + "(Clone)" : p->name());
        if (p == &levelRoot) break;
    }
    names.insert(names.begin(), PlayZone);
    return PointOfInterest::DiscoveredKey(names);
}

std::vector<LandmarkAudit::Finding> LandmarkAudit::Check(const Levels& levels) {
    std::vector<Finding> out;
    struct Seen {
        std::string file, path;
    };
    std::map<std::string, Seen> keys;
    for (const auto& [file, root] : levels) {
        if (!root) continue;
        for (const PointOfInterest* poi : root->GetComponentsInChildren<PointOfInterest>(true)) {
            const engine::GameObject& o = static_cast<const engine::Component*>(poi)->gameObject();
            const std::string key = KeyInPlay(o, *root), path = PathIn(o, *root);
            const auto [it, fresh] = keys.emplace(key, Seen{file, path});
            if (!fresh)
                out.push_back({file, path,
                               "landmark \"" + path + "\" has the discovered flag \"" + key + "\" of \"" + it->second.path +
                                   "\" in " + it->second.file + ": discovering one would discover both; rename one",
                               false});
        }
        std::vector<DinosaurType> pens;
        for (const Enclosure* pen : root->GetComponentsInChildren<Enclosure>(true)) pens.push_back(pen->DinosaurType());
        for (const SpecialDinoLair* lair : root->GetComponentsInChildren<SpecialDinoLair>(true)) {
            const engine::GameObject& o = static_cast<const engine::Component*>(lair)->gameObject();
            const Dinosaur* alpha = lair->dinosaur.Get();
            if (!alpha) {
                out.push_back({file, PathIn(o, *root), "the lair has no alpha (dinosaur)", true});
                continue;
            }
            const DinosaurType species = alpha->baseData ? alpha->baseData->type : alpha->type;
            bool penned = false;
            for (DinosaurType t : pens) penned = penned || t == species;
            if (!penned)
                out.push_back({file, PathIn(o, *root),
                               "the lair's alpha \"" + alpha->gameObject().name() + "\" (" +
                                   std::string(DinosaurTypeName(species)) + ") has no " +
                                   std::string(DinosaurTypeName(species)) + " pen in its level: it can never be charmed",
                               true});
        }
    }
    return out;
}

}  // namespace game
