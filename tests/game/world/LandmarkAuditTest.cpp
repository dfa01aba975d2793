// The authored landmarks checked side by side: two whose discovered flags
// would share a key, within a level or across two (a level copied under
// another's name), are errors naming both files; an alpha without a pen of
// its species in its level is a warning.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/dinosaurs/Dinosaur.h"
#include "game/dinosaurs/DinosaurData.h"
#include "game/park/Enclosure.h"
#include "game/world/LandmarkAudit.h"
#include "game/world/Meteor.h"
#include "game/world/SpecialDinoLair.h"

namespace game {
namespace {

using engine::GameObject;

class LandmarkAuditTest : public ::testing::Test {
protected:
    // A level template: root/Wild/<landmarks...>.
    GameObject* Level(const std::string& name) {
        levels.push_back(GameObject::CreateTemplate(name));
        GameObject::Create("Wild", levels.back().get());
        return levels.back().get();
    }
    static GameObject* Under(GameObject* level, const std::string& path) {
        GameObject* at = level;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            GameObject* next = at->FindChild(part);
            at = next ? next : GameObject::Create(part, at);
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }
    void Alpha(GameObject* level, const std::string& den, DinosaurType species, bool pen) {
        GameObject* d = Under(level, den);
        auto* lair = GameObject::Create("Lair", d)->AddComponent<SpecialDinoLair>();
        auto* alpha = GameObject::Create("Alpha", d)->AddComponent<Dinosaur>();
        data.emplace_back(std::make_unique<DinosaurData>())->type = species;
        alpha->baseData = data.back().get();
        lair->dinosaur = alpha;
        if (pen) GameObject::Create("Pen", level)->AddComponent<Enclosure>()->dinosaurType = species;
    }
    LandmarkAudit::Levels All(std::vector<std::string> files) const {
        LandmarkAudit::Levels out;
        for (size_t i = 0; i < levels.size(); ++i) out.emplace_back(files.at(i), levels[i].get());
        return out;
    }
    std::vector<std::unique_ptr<GameObject>> levels;
    std::vector<std::unique_ptr<DinosaurData>> data;
};

TEST_F(LandmarkAuditTest, TheKeyIsTheOneTheLevelsCopyWillHave) {
    GameObject* level = Level("Level0");
    GameObject* shallow = Under(level, "Wild/Meteor");
    GameObject* deep = Under(level, "Wild/North/Hill/Meteor");
    EXPECT_EQ(LandmarkAudit::KeyInPlay(*shallow, *level), "Playzone_Level0(Clone)_Wild_Meteor_discovered");
    EXPECT_EQ(LandmarkAudit::KeyInPlay(*deep, *level), "Wild_North_Hill_Meteor_discovered");
}

TEST_F(LandmarkAuditTest, SharedFlagsWithinAndAcrossLevelsNameBothPlaces) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> landmarks;  // level name, path
        size_t errors;
    };
    const std::vector<Case> cases{
        {"apart", {{"Level0", "Wild/A/B/Meteor"}, {"Level0", "Wild/A/C/Meteor"}}, 0},
        {"the same level, the same names", {{"Level0", "Wild/Rim/Meteor"}, {"Level0", "Wild/Rim/Meteor"}}, 1},
        {"two levels, deep enough to lose the level's name", {{"Level0", "Wild/A/B/Meteor"}, {"Level1", "Wild/A/B/Meteor"}}, 1},
        {"two levels, the level's name in the key", {{"Level0", "Wild/Meteor"}, {"Level1", "Wild/Meteor"}}, 0},
    };
    for (const Case& c : cases) {
        levels.clear();
        std::map<std::string, GameObject*> byName;
        std::vector<std::string> files;
        for (const auto& [name, path] : c.landmarks) {
            if (!byName.contains(name)) {
                byName[name] = Level(name);
                files.push_back("levels/" + name + ".json");
            }
            GameObject* parent = Under(byName[name], path.substr(0, path.rfind('/')));
            GameObject::Create(path.substr(path.rfind('/') + 1), parent)->AddComponent<Meteor>();
        }
        const auto found = LandmarkAudit::Check(All(files));
        ASSERT_EQ(found.size(), c.errors) << c.what;
        for (const auto& f : found) {
            EXPECT_FALSE(f.warning) << c.what;
            EXPECT_NE(f.message.find(files.front()), std::string::npos) << c.what << ": names the first file: " << f.message;
            EXPECT_EQ(f.file, files.back()) << c.what;
        }
    }
}

TEST_F(LandmarkAuditTest, AnAlphaWithoutAPenOfItsSpeciesIsAWarning) {
    GameObject* level = Level("Level0");
    Alpha(level, "Wild/RexDen", DinosaurType::TRex, true);
    Alpha(level, "Wild/RaptorDen", DinosaurType::Velociraptor, false);
    const auto found = LandmarkAudit::Check(All({"levels/Level0.json"}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].warning);
    EXPECT_EQ(found[0].path, "Wild/RaptorDen/Lair");
    EXPECT_NE(found[0].message.find("\"Alpha\" (Velociraptor) has no Velociraptor pen in its level"), std::string::npos)
        << found[0].message;
}

}  // namespace
}  // namespace game
