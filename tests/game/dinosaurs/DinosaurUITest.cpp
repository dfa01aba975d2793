// The overhead interface: pops in and out, the no-cage icon's close delay,
// the bar's fill following the charm.
#include "DinoScene.h"
#include "engine/render/Camera.h"

namespace game::test {
namespace {

// Checks the overhead interface of one wild dinosaur. A request to show switches the element on at
// once and grows it from scale 0, while a request to hide shrinks it first and switches it off at
// the end, so hiding can be checked only after some time has run. The fixture waits out the pops
// begun by creation, so that the tests start with the elements at rest.
class DinosaurUITest : public DinoScene {
protected:
    DinosaurUITest() {
        Ground();
        raptor = MakeDino({0, 0, 0}, Pattern(Square({0, 0, 0}, 4)));
        Run(0.5);  // creation's closing pops are over
        ui = raptor.ui;
    }
    Dino raptor;
    DinosaurUI* ui = nullptr;
};

TEST_F(DinosaurUITest, ElementsPopInAndOutAndRepeatedRequestsChangeNothing) {
    EXPECT_FALSE(ui->healthBar->activeSelf());
    ui->OpenHealthBar(true);
    EXPECT_TRUE(ui->healthBar->activeSelf());
    EXPECT_EQ(ui->healthBar->transform().localScale(), glm::vec3(0.0f));
    Run(0.5);
    EXPECT_NEAR(ui->healthBar->transform().localScale().x, 1.0f, 1e-4f);
    // A repeated request must not restart the pop, which would throw the scale back to 0.
    ui->OpenHealthBar(true);
    EXPECT_NEAR(ui->healthBar->transform().localScale().x, 1.0f, 1e-4f) << "already shown";
    ui->OpenHealthBar(false);
    Run(0.5);
    EXPECT_FALSE(ui->healthBar->activeSelf());
    ui->OpenHealthBar(false);
    EXPECT_FALSE(ui->healthBar->activeSelf());

    // The target circle pops to its authored size.
    ui->OpenTargetCircle(true);
    Run(0.5);
    EXPECT_NEAR(ui->targetImage->transform().localScale().x, 2.0f, 1e-4f);
    ui->OpenTargetCircle(false);
    Run(0.5);
    EXPECT_FALSE(ui->targetImage->activeSelf());
}

TEST_F(DinosaurUITest, HideRequestsEveryStepWhileItPopsOutStillEndHidden) {
    // The keeper's view clears a lost dinosaur's marks on every physics step.
    ui->OpenTargetCircle(true);
    ui->OpenHealthBar(true);
    Run(0.5);
    // If each request restarted the pop-out it would never finish; the one begun by the first
    // request has to reach its end within these steps.
    for (int i = 0; i < 40; ++i) {
        ui->OpenTargetCircle(false);
        ui->OpenHealthBar(false);
        Step();
    }
    EXPECT_FALSE(ui->targetImage->activeSelf());
    EXPECT_FALSE(ui->healthBar->activeSelf());
    // And it still shows again when asked.
    ui->OpenTargetCircle(true);
    Run(0.5);
    EXPECT_TRUE(ui->targetImage->activeSelf());
    EXPECT_NEAR(ui->targetImage->transform().localScale().x, 2.0f, 1e-4f);
}

TEST_F(DinosaurUITest, AnElementSwitchedOffFromOutsideCountsAsHidden) {
    ui->OpenHealthBar(true);
    Run(0.5);
    ui->healthBar->SetActive(false);
    // A step brings hpShowing back in line with the object. Left true, it would make the next open
    // request count as already shown and do nothing.
    Step();
    EXPECT_FALSE(ui->hpShowing);
    ui->OpenHealthBar(true);
    EXPECT_TRUE(ui->healthBar->activeSelf());
}

TEST_F(DinosaurUITest, TheNoCageIconHidesASecondAfterItIsAskedTo) {
    ui->OpenNoCageIcon(true);
    Run(0.5);
    EXPECT_TRUE(ui->noCageIcon->activeSelf());
    ui->OpenNoCageIcon(false);
    Run(0.5);
    ui->OpenNoCageIcon(true);  // during the wait: nothing, the hide goes ahead
    // Counted from the hide request: the open request comes at 0.5 s and is ignored, at 0.95 s the
    // icon is still full size, and by 1.45 s the one-second wait and the pop-out are both over.
    Run(0.45);
    EXPECT_TRUE(ui->noCageIcon->activeSelf());
    EXPECT_NEAR(ui->noCageIcon->transform().localScale().x, 1.0f, 1e-4f);
    Run(0.5);
    EXPECT_FALSE(ui->noCageIcon->activeSelf());
}

TEST_F(DinosaurUITest, TheBarGlidesTowardTheCharmAtThreeTimesTheGapPerSecond) {
    raptor.dino->TakeDamage(5.0f);
    EXPECT_FLOAT_EQ(ui->targetFillAmount, 0.5f);
    float before = raptor.bar->GetFloat("time");
    Step();
    float after = raptor.bar->GetFloat("time");
    // Each step closes 3 * Dt of the remaining gap, so the first one from 0 toward 0.5 moves 1.5 *
    // Dt and later ones move less. After 3 s the gap is well inside the 1e-3 allowed below.
    EXPECT_NEAR(after - before, (0.5f - before) * Dt * 3.0f, 1e-5f);
    Run(3.0);
    EXPECT_NEAR(raptor.bar->GetFloat("time"), 0.5f, 1e-3f);
}

TEST_F(DinosaurUITest, ThePanelFacesTheCameraRig) {
    GameObject* rig = GameObject::Create("Rig");
    rig->transform().SetEulerAngles({40, 30, 0});
    GameObject* cam = GameObject::Create("Main Camera", rig);
    cam->AddComponent<Camera>();
    ui->cam = cam->GetComponent<Camera>();
    // The dinosaur is turned another way, so a panel that merely inherited its rotation would
    // fail.
    raptor.object->transform().SetEulerAngles({0, 120, 0});
    Step();
    glm::quat panel = ui->healthBar->transform().parent()->rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value; 1 means that
    // both face the same way.
    EXPECT_NEAR(std::abs(glm::dot(panel, rig->transform().rotation())), 1.0f, 1e-4f);
}

TEST_F(DinosaurUITest, HeartsBurstUnderTheInterface) {
    auto burst = GameObject::CreateTemplate("Burst");
    ui->heartBurst = TemplateRef(burst.get(), "burst.json");
    const size_t before = ui->transform().childCount();
    ui->HeartBurst();
    // The burst is created as a new child of the interface, whereas heartFollow already exists and
    // is only switched on.
    EXPECT_EQ(ui->transform().childCount(), before + 1);
    EXPECT_TRUE(ui->heartFollow->activeSelf());
    ui->CloseHeartFollow();
    EXPECT_FALSE(ui->heartFollow->activeSelf());
}

}  // namespace
}  // namespace game::test
