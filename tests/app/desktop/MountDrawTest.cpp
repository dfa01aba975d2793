// What the window draws of the keeper's mount: riding out into the wild on the
// demo park and exchanging the mount on the way, the mount under the keeper
// is drawn whole, not merely switched on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/GameHost.h"
#include "app/desktop/FrameCollector.h"
#include "app/sim/SimDriver.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerMove.h"
#include "game/player/RidingDino.h"

namespace fs = std::filesystem;

namespace {

// The draws of the frame that show this renderer: its mesh at its place.
std::vector<app::desktop::MeshDraw> DrawsOf(const app::desktop::FrameDescription& frame,
                                            const engine::MeshRenderer& r) {
    std::vector<app::desktop::MeshDraw> out;
    for (const auto& d : frame.meshes)
        if (d.mesh == r.mesh() && d.model == r.transform().localToWorldMatrix()) out.push_back(d);
    return out;
}

class MountDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::path(SAURPARK_BINARY_DIR) / "test-data" / "mount-draw";
        fs::remove_all(data);
        app::HostOptions o;
        o.dataDir = data.string();
        o.seed = 1;
        o.clockStart = engine::DateTime::FromCivil(2026, 1, 1, 12, 0, 0, engine::DateTimeKind::Utc);
        host = std::make_unique<app::GameHost>(o);
        input = app::MakeCanvasInput();
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(data);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) host->Step(1.0f / 60.0f);
    }
    engine::MeshRenderer* MountRenderer(game::SpecialDinosaurType kind) {
        for (auto& child : game::PlayerMove::Instance()->dinosaurParent->children())
            if (auto* rd = child->GetComponent<game::RidingDino>(); rd && rd->type == kind)
                return dynamic_cast<engine::MeshRenderer*>(rd->rend.Get());
        return nullptr;
    }

    fs::path data;
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<app::SimInput> input;
};

TEST_F(MountDrawTest, AMountTakenWhileRidingIsDrawnWhole) {
    Run(4.5);  // the loading screen hands over to the park
    ASSERT_TRUE(input->Tap(*host, "GameUI/StartPress"));
    input->Joystick(*host, 0.0f, -1.0f);  // south, out of the park into the wild
    game::PlayerMove* keeper = game::PlayerMove::Instance();
    ASSERT_NE(keeper, nullptr);
    for (double t = 0; t < 10 && !(keeper->riding && !keeper->changingMount); t += 1.0 / 60.0) host->Step(1.0f / 60.0f);
    input->Joystick(*host, 0.0f, 0.0f);
    ASSERT_TRUE(keeper->riding);
    Run(keeper->dissolveTime + 0.5);

    engine::MeshRenderer* raptor = MountRenderer(game::SpecialDinosaurType::Velociraptor);
    engine::MeshRenderer* trex = MountRenderer(game::SpecialDinosaurType::Trex);
    ASSERT_TRUE(raptor && trex);
    auto before = DrawsOf(app::desktop::FrameCollector::Collect(host->world()), *raptor);
    ASSERT_EQ(before.size(), 1u) << "the first mount is drawn";
    EXPECT_FLOAT_EQ(before[0].look.clip, 0.0f);

    keeper->ChangeRidingDino(game::SpecialDinosaurType::Trex);
    host->Step(1.0f / 60.0f);
    auto frame = app::desktop::FrameCollector::Collect(host->world());
    EXPECT_TRUE(DrawsOf(frame, *raptor).empty()) << "the old mount is gone";
    auto after = DrawsOf(frame, *trex);
    ASSERT_EQ(after.size(), 1u) << "the new mount is drawn";
    EXPECT_FLOAT_EQ(after[0].look.clip, 0.0f) << "not dissolved away";

    // Walking on keeps it whole.
    input->Joystick(*host, 1.0f, 0.0f);
    Run(1.0);
    after = DrawsOf(app::desktop::FrameCollector::Collect(host->world()), *trex);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FLOAT_EQ(after[0].look.clip, 0.0f);
}

}  // namespace
