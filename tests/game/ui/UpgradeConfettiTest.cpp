// The upgrade stations' confetti goes through the live preview manager's own
// image: every bought level replaces the one before, so a run of upgrades
// leaves one preview, its rig at the start of the row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerData.h"
#include "game/progression/UpgradeHouse.h"
#include "game/progression/UpgradeHouseUI.h"
#include "game/ui/LivePreviewManager.h"
#include "tests/game/park/ShopFixture.h"
#include "support/JsonRead.h"

namespace game::test {
namespace {

using testsupport::At;

using engine::GameObject;

class UpgradeConfettiTest : public fixture::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        PlayerData::SetCash(1000);

        rig = GameObject::CreateTemplate("Rig");
        GameObject::Create("Camera", rig.get())->AddComponent<engine::Camera>();
        GameObject::Create("Content", rig.get());
        confetti = GameObject::CreateTemplate("Confetti");
        GameObject* previews = GameObject::Create("Previews");
        manager = previews->AddComponent<LivePreviewManager>();
        manager->GOPreview = engine::TemplateRef(rig.get(), "Rig");
        manager->TRPreview = &GameObject::Create("Rigs")->transform();
        manager->TargetLayer = 1 << 8;
        GameObject* image = GameObject::Create("Confetti");
        image->AddComponent<engine::RectTransform>();
        manager->targetImage = image->AddComponent<engine::Image>();

        GameObject* o = GameObject::Create("UpgradeHouse");
        o->SetActive(false);
        house = o->AddComponent<UpgradeHouse>();
        house->followerUpgrades.maxLevel = 3;
        house->followerUpgrades.upgradeInfos = {{1.0f, 10}, {1.0f, 10}, {1.0f, 10}};
        house->speedUpgrades.maxLevel = 1;
        house->speedUpgrades.upgradeInfos = {{0.5f, 10}};
        house->uiConfetti = engine::TemplateRef(confetti.get(), "Confetti");
        panel = GameObject::Create("HouseUI", GameObject::Create("Panel", o));
        panel->AddComponent<UpgradeHouseUI>()->upgradeHouse = house;
        GameObject* button = GameObject::Create("Follower", panel);
        button->AddComponent<engine::Image>();
        house->followerButton = button->AddComponent<engine::Button>();
        GameObject::Create("Label", button)->AddComponent<engine::Text>();
        o->SetActive(true);
        Step(10);  // the first video loads
    }
    std::vector<float> Offsets() const { return At(manager->Report(), "offsets").get<std::vector<float>>(); }

    std::unique_ptr<GameObject> rig, confetti;
    LivePreviewManager* manager = nullptr;
    UpgradeHouse* house = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(UpgradeConfettiTest, HouseUpgradesInARowLeaveOneConfettiPreviewAtOffsetZero) {
    // Taken before the first upgrade, as the baseline for the check at the end.
    const size_t panelChildren = panel->transform().childCount();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Step(30);  // past the button's cool-down
        house->FollowerUpgradeButton();
        EXPECT_EQ(house->followerLevel, i + 1);
        // Checked before the next step, so the old preview must free its place within the same
        // call that shows the new one. Otherwise the second upgrade would report 100.
        EXPECT_EQ(Offsets(), std::vector<float>{0.0f});
        Step();
    }
    house->SpeedUpgradeRVButton();
    // The level comes from watching the video and not from the press, so it is checked after
    // enough frames for the video to finish.
    Step(60);
    EXPECT_EQ(house->speedLevel, 1);
    EXPECT_EQ(Offsets(), std::vector<float>{0.0f}) << "a watched video's level shows it too";

    // Four upgrades have run by now, three bought and one from the video, and a single preview
    // remains.
    ASSERT_EQ(manager->renders.size(), 1u);
    const auto& shown = manager->renders.front();
    EXPECT_EQ(shown.ObjectTemplate.Get(), confetti.get());
    EXPECT_EQ(manager->targetImage->texture.Get(), shown.ReleatedTexture.get());
    EXPECT_EQ(panel->transform().childCount(), panelChildren) << "nothing is put under the house's panel";
}

}  // namespace
}  // namespace game::test
