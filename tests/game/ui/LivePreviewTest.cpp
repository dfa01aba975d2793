// Live previews: one rig per image, rigs 100 m apart, offsets back to 0 once
// every preview is closed, and images that are gone cleaned up.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Keyboard.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PreviewRequests.h"
#include "game/ui/LivePreviewInStart.h"
#include "game/ui/LivePreviewManager.h"
#include "support/JsonRead.h"

namespace game::test {
namespace {

using testsupport::At;

using namespace engine;

class LivePreviewTest : public ::testing::Test {
protected:
    LivePreviewTest() {
        rig = GameObject::CreateTemplate("Rig");
        GameObject::Create("Camera", rig.get())->AddComponent<Camera>();
        GameObject::Create("Content", rig.get());
        confetti = GameObject::CreateTemplate("Confetti");
        GameObject::Create("Burst", confetti.get());
        GameObject* m = GameObject::Create("Previews");
        manager = m->AddComponent<LivePreviewManager>();
        manager->GOPreview = TemplateRef(rig.get(), "Rig");
        manager->TRPreview = &GameObject::Create("Rigs")->transform();
        manager->TargetLayer = 1 << 5;
        manager->targetImage = Image("Own");
    }
    engine::Image* Image(const std::string& name) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<RectTransform>();
        return o->AddComponent<engine::Image>();
    }
    std::vector<float> Offsets() const { return At(manager->Report(), "offsets").get<std::vector<float>>(); }

    World world;
    std::unique_ptr<GameObject> rig, confetti;
    LivePreviewManager* manager = nullptr;
};

TEST_F(LivePreviewTest, UpgradesInARowLeaveOneConfettiPreviewAtOffsetZero) {
    for (int i = 0; i < 3; ++i) {
        // Each pass asks for the same image again. Were the old preview kept, the second pass
        // would report a second rig or an offset of 100.
        PreviewRequests::OnShowInOwnImage.Invoke(TemplateRef(confetti.get(), "Confetti"));
        world.Step(0.02f);
        EXPECT_EQ(Offsets(), std::vector<float>{0.0f}) << i;
    }
    const auto& r = manager->renders.front();
    // One texture joins both ends: the camera draws into it and the image displays it.
    EXPECT_EQ(manager->targetImage->texture.Get(), r.ReleatedTexture.get());
    auto* camera = r.PreviewArea->FindChild("Camera")->GetComponent<Camera>();
    EXPECT_EQ(camera->targetTexture.Get(), r.ReleatedTexture.get());
    // The mask is a bit (1 << 5 is 32) while a layer is an index (5). Both must agree or the
    // camera would not see the object, and the children need the layer as much as the root does.
    EXPECT_EQ(camera->cullingMask, 1 << 5);
    GameObject* shown = &r.PreviewArea->FindChild("Content")->transform().GetChild(0)->gameObject();
    EXPECT_EQ(shown->layer(), 5);
    EXPECT_EQ(shown->transform().GetChild(0)->gameObject().layer(), 5);
}

TEST_F(LivePreviewTest, TwoImagesGetRigsAHundredApartAndClosingBothResetsTheOffset) {
    engine::Image* a = Image("A");
    engine::Image* b = Image("B");
    manager->ShowTexture(TemplateRef(confetti.get(), "Confetti"), a);
    manager->ShowTexture(TemplateRef(confetti.get(), "Confetti"), b);
    EXPECT_EQ(Offsets(), (std::vector<float>{0.0f, 100.0f}));
    manager->TryCloseTexture(a);
    manager->TryCloseTexture(b);
    // With both closed the count starts over, so the next rig stands at 0 and not at 200.
    EXPECT_EQ(manager->offsetMultiplier, 0);
    manager->ShowTexture(TemplateRef(confetti.get(), "Confetti"), a);
    EXPECT_EQ(Offsets(), std::vector<float>{0.0f});
}

// The rig and the previewed object keep the places their templates give
// them: a rig authored far below the park stays there, 100 m along x for
// each rig, and the object sits where it is authored under "Content".
TEST_F(LivePreviewTest, RigsAndObjectsKeepTheirAuthoredPlaces) {
    rig->transform().SetLocalPosition({0, -1000, 0});
    rig->FindChild("Content")->transform().SetLocalPosition({0, 1, 0});
    confetti->transform().SetLocalPosition({0, 0.5f, 0});
    // With the parent at the origin, the rigs' world positions equal their authored position plus
    // the offset.
    manager->TRPreview->SetPosition({0, 0, 0});
    manager->ShowTexture(TemplateRef(confetti.get(), "Confetti"), Image("A"));
    manager->ShowTexture(TemplateRef(confetti.get(), "Confetti"), Image("B"));
    ASSERT_EQ(manager->renders.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        GameObject* area = manager->renders[i].PreviewArea.Get();
        EXPECT_EQ(area->transform().position(), glm::vec3(100.0f * i, -1000, 0)) << i;
        const Transform* shown = area->FindChild("Content")->transform().GetChild(0);
        EXPECT_EQ(shown->localPosition(), glm::vec3(0, 0.5f, 0)) << i;
        // Heights add up through the parents: -1000 for the rig, 1 for "Content" and 0.5 for the
        // confetti give -998.5.
        EXPECT_EQ(shown->position(), glm::vec3(100.0f * i, -998.5f, 0)) << i;
    }
}

TEST_F(LivePreviewTest, APreviewWhoseImageIsGoneIsClosedByTheNextRequest) {
    engine::Image* a = Image("A");
    engine::Image* b = Image("B");
    manager->ShowTexture(TemplateRef(confetti.get(), "Confetti"), a);
    // Nobody calls TryCloseTexture for this image. The step lets the destruction take effect, and
    // the next ShowTexture has to drop the stale preview before it picks an offset, or the new rig
    // would land at 100.
    world.Destroy(&a->gameObject());
    world.Step(0.02f);
    manager->ShowTexture(TemplateRef(confetti.get(), "Confetti"), b);
    EXPECT_EQ(manager->renders.size(), 1u);
    EXPECT_EQ(Offsets(), std::vector<float>{0.0f});
}

TEST_F(LivePreviewTest, TheSpaceKeyPreviewsTheAuthoredObjectOnlyInTheFrameItGoesDown) {
    auto* aid = GameObject::Create("Aid")->AddComponent<LivePreviewInStart>();
    aid->GOPreviewObject = TemplateRef(confetti.get(), "Confetti");
    aid->Image = Image("Shown");
    // A frame without the key comes first, to show that the component's start alone opens no
    // preview.
    world.Step(0.02f);
    EXPECT_TRUE(manager->renders.empty());
    Keyboard::Press(Key::Space);
    world.Step(0.02f);
    // Ends the frame in which the key went down. The key stays held, so the next step sees a held
    // key and not a new press.
    Keyboard::EndFrame();
    ASSERT_EQ(manager->renders.size(), 1u);
    EXPECT_EQ(manager->renders.front().RequestedBy.Get(), aid->Image.Get());
    EXPECT_EQ(aid->Image->texture.Get(), manager->renders.front().ReleatedTexture.get());
    GameObject* rigShown = manager->renders.front().PreviewArea.Get();
    world.Step(0.02f);  // the key is still held: the rig is not replaced
    ASSERT_EQ(manager->renders.size(), 1u);
    // The count alone would not reveal a replacement, since a new rig for the same image also
    // leaves one entry; the rig itself has to be the same object.
    EXPECT_EQ(manager->renders.front().PreviewArea.Get(), rigShown);
}

}  // namespace
}  // namespace game::test
