// What the demo park tells a newcomer about its buildings: each building the
// keeper uses carries a name sign with an icon, each ring and the feeder's
// pick-up mat an icon on the ground, each pen its species' name, and each
// purchase spot says on its square what it builds; the star over a spot
// that came on offer reads "NEW" rather than its group's number.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MapPrioNo.h"
#include "game/park/Enclosure.h"
#include "game/park/FeederFoodTrigger.h"
#include "game/park/PurchaseSpot.h"
#include "game/player/StandStillRing.h"
#include "support/AllContent.h"
#include "support/SceneGlobals.h"

namespace game {
namespace {

using namespace engine;

// A park level and what it holds.
struct Park {
    const char* file;
    size_t pens;
    int spots;  // those that build something
};
void PrintTo(const Park& p, std::ostream* os) { *os << p.file; }

class BuildingSignsContentTest : public ::testing::TestWithParam<Park> {
protected:
    BuildingSignsContentTest() {
        content = testsupport::LoadDemoContent(registry);
        level = world->Instantiate(*content->LoadTemplate(GetParam().file));
    }
    ~BuildingSignsContentTest() override { world.reset(); }

    // The first object of the name below the level, hidden ones included.
    GameObject* Find(GameObject& under, const std::string& name) {
        if (under.name() == name) return &under;
        for (auto& child : under.children())
            if (GameObject* found = Find(*child, name)) return found;
        return nullptr;
    }
    static bool OnTheGround(const GameObject& o) {
        const Canvas* canvas = o.GetComponent<Canvas>();
        return canvas && canvas->renderMode == RenderMode::WorldSpace && o.transform().position().y < 0.2f;
    }

    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<World> world = std::make_unique<World>();
    testsupport::SceneGlobals globals;
    GameObject* level = nullptr;
};

TEST_P(BuildingSignsContentTest, EveryBuildingTheKeeperUsesCarriesItsNameAndIcon) {
    struct Case {
        const char* building;
        const char* name;
        const char* icon;
    } cases[] = {{"FeederHouse", "Feeder house", "meat"}, {"UpgradeHouse", "Upgrades", "star"},
                 {"Stable", "Stable", "special_Velociraptor"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building);
        GameObject* building = Find(*level, c.building);
        ASSERT_NE(building, nullptr);
        GameObject* sign = building->FindChild("NameSign");
        ASSERT_NE(sign, nullptr) << "a sign over the building";
        ASSERT_NE(sign->GetComponent<Canvas>(), nullptr);
        EXPECT_EQ(sign->GetComponent<Canvas>()->renderMode, RenderMode::WorldSpace);
        EXPECT_GT(sign->transform().position().y, 2.5f) << "above the roof";
        ASSERT_NE(sign->GetComponentInChildren<Text>(true), nullptr);
        EXPECT_EQ(sign->GetComponentInChildren<Text>(true)->text, c.name);
        ASSERT_NE(sign->FindChild("Icon"), nullptr);
        EXPECT_EQ(sign->FindChild("Icon")->GetComponent<Image>()->sprite, c.icon);
    }
}

TEST_P(BuildingSignsContentTest, EveryRingAndThePickUpMatShowAnIconOnTheGround) {
    auto rings = level->GetComponentsInChildren<StandStillRing>(true);
    ASSERT_EQ(rings.size(), 5u) << "the upgrade house's, the feeder station's, the collection board's, the world map's and the stable's";
    for (StandStillRing* ring : rings) {
        SCOPED_TRACE(ring->gameObject().Path());
        GameObject* icon = ring->gameObject().FindChild("Icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(OnTheGround(*icon));
        ASSERT_NE(icon->GetComponent<Image>(), nullptr);
        EXPECT_FALSE(icon->GetComponent<Image>()->sprite.empty());
    }
    auto mats = level->GetComponentsInChildren<FeederFoodTrigger>(true);
    ASSERT_EQ(mats.size(), 1u);
    GameObject* icon = mats[0]->gameObject().FindChild("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(OnTheGround(*icon));
    EXPECT_EQ(icon->GetComponent<Image>()->sprite, "meat");
}

TEST_P(BuildingSignsContentTest, EveryPenIsNamedAndEverySpotSaysWhatItBuilds) {
    auto pens = level->GetComponentsInChildren<Enclosure>(true);
    ASSERT_EQ(pens.size(), GetParam().pens);
    for (Enclosure* pen : pens) {
        GameObject* name = Find(pen->gameObject(), "Name");
        ASSERT_NE(name, nullptr) << pen->gameObject().Path();
        ASSERT_NE(name->GetComponentInChildren<Text>(true), nullptr);
        EXPECT_FALSE(name->GetComponentInChildren<Text>(true)->text.empty()) << pen->gameObject().Path();
        // Its name sign and level label face the camera as every sign of the
        // park does, whichever way the pen's gate is turned: tilted back 45
        // degrees and turned no further, or they are read edge-on or askew.
        for (const char* sign : {"Name", "Label"}) {
            GameObject* o = Find(pen->gameObject(), sign);
            ASSERT_NE(o, nullptr) << pen->gameObject().Path() << "/" << sign;
            const glm::quat facing = glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
            EXPECT_GT(std::abs(glm::dot(o->transform().rotation(), facing)), 0.9999f)
                << pen->gameObject().Path() << "/" << sign << " is turned with the pen";
        }
    }
    int spots = 0;
    for (PurchaseSpot* spot : level->GetComponentsInChildren<PurchaseSpot>(true)) {
        if (std::string(spot->Kind()) == "collider") continue;  // it builds nothing
        ++spots;
        SCOPED_TRACE(spot->gameObject().Path());
        GameObject* caption = Find(spot->gameObject(), "Caption");
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(caption->GetComponent<Text>(), nullptr);
        EXPECT_FALSE(caption->GetComponent<Text>()->text.empty()) << "the square says what it builds";
        ASSERT_TRUE(spot->mapPrio && spot->mapPrio->prioText);
        const std::string badge = spot->mapPrio->prioText->text;
        EXPECT_EQ(badge, "NEW");
        for (char ch : badge) EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(ch))) << "no bare group number";
    }
    EXPECT_EQ(spots, GetParam().spots);
}

INSTANTIATE_TEST_SUITE_P(Parks, BuildingSignsContentTest,
                         ::testing::Values(Park{"levels/Level0.json", 3, 13}, Park{"levels/Level1.json", 4, 12},
                                           Park{"levels/Level2.json", 3, 11}),
                         [](const auto& info) { return "Level" + std::to_string(info.index); });

}  // namespace
}  // namespace game
