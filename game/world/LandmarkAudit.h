#pragma once
// LandmarkAudit: checks the park levels' landmarks as authored, before any
// is played. Two landmarks whose discovered flags would share one preference
// key (the last four names of their chains, the level copied under the play
// zone as "<Level>(Clone)") are an error naming both files and places, since
// discovering one would discover both. An alpha's lair whose alpha has no
// pen of its species in the same level is a warning: the keeper could never
// charm it.
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class LandmarkAudit {
public:
    struct Finding {
        std::string file;
        std::string path;  // the object's path inside its level
        std::string message;
        bool warning = false;
    };
    // Each level's file and its template's root.
    using Levels = std::vector<std::pair<std::string, const engine::GameObject*>>;

    static std::vector<Finding> Check(const Levels& levels);
    // The discovered key a landmark of a level template gets once the level
    // is copied under the play zone.
    static std::string KeyInPlay(const engine::GameObject& landmark, const engine::GameObject& levelRoot);
    static constexpr const char* PlayZone = "Playzone";
};

}  // namespace game
