// The floating panels of the demo park's own files: popped up, each is the
// size it was authored at. A panel drawn in the world is authored at a small
// scale (canvas units to metres); popping up to a scale of 1 instead makes it
// a hundred times larger, a flat sheet over the whole view whose buttons
// catch every touch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/park/WorldLabel.h"
#include "support/AllContent.h"
#include "support/SceneGlobals.h"

namespace game {
namespace {

using namespace engine;

void Labels(GameObject& object, std::vector<WorldLabel*>& out) {
    if (auto* label = object.GetComponent<WorldLabel>()) out.push_back(label);
    for (auto& child : object.children()) Labels(*child, out);
}

class WorldLabelContentTest : public ::testing::TestWithParam<const char*> {
protected:
    WorldLabelContentTest() { content = testsupport::LoadDemoContent(registry); }
    ~WorldLabelContentTest() override { world.reset(); }

    ComponentRegistry registry;
    std::unique_ptr<ContentLoader> content;
    std::unique_ptr<World> world = std::make_unique<World>();
    testsupport::SceneGlobals globals;
};

TEST_P(WorldLabelContentTest, EveryPanelPopsUpToItsAuthoredSize) {
    GameObject* root = world->Instantiate(*content->LoadTemplate(GetParam()));
    std::vector<WorldLabel*> labels;
    Labels(*root, labels);
    ASSERT_FALSE(labels.empty()) << GetParam() << " has floating panels";
    std::vector<glm::vec3> authored;
    for (WorldLabel* label : labels) authored.push_back(label->transform().localScale());
    world->Run(0.5, 1.0f / 60.0f);
    for (WorldLabel* label : labels) {
        label->PopDown();
        label->PopUp();
    }
    world->Run(1.0, 1.0f / 60.0f);
    for (size_t i = 0; i < labels.size(); ++i) {
        const glm::vec3 scale = labels[i]->transform().localScale();
        const std::string where = labels[i]->gameObject().Path();
        EXPECT_NEAR(scale.x, authored[i].x, 1e-4f) << where;
        EXPECT_NEAR(scale.y, authored[i].y, 1e-4f) << where;
        EXPECT_NEAR(scale.z, authored[i].z, 1e-4f) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(DemoPark, WorldLabelContentTest,
                         ::testing::Values("levels/Level0.json", "levels/Level1.json", "levels/Level2.json", "templates/player/GameUI.json",
                                           "templates/park/enclosure/Pen.json", "templates/progression/RewardChest.json"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name = name.substr(name.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace game
