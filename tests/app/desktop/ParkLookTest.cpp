// What the window would draw of the first park, played from a fresh start
// the way a player buys it (no window needed: the frame's description is
// what the renderer draws): every building, fence and hedge as its model,
// the keeper as a person, shadows under what stands, what a purchase
// reveals popping in with confetti, and the whole park once bought.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app/GameHost.h"
#include "app/desktop/FrameCollector.h"
#include "app/meshes/ModelLibrary.h"
#include "app/sim/ScriptRunner.h"
#include "app/sim/SimDriver.h"
#include "app/sim/SimScript.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VisualPop.h"
#include "support/TestDataFolder.h"

namespace fs = std::filesystem;

namespace {

class ParkLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::HostOptions o;
        o.dataDir = folder.Path().string();
        ASSERT_EQ(app::ScriptRunner::RepeatableStart(o, ""), "");
        host = std::make_unique<app::GameHost>(o);
        std::stringstream text;
        const fs::path script = fs::path(SAURPARK_SOURCE_DIR) / "tests/game/park/sim/buy_whole_park.jsonl";
        text << std::ifstream(script).rdbuf();
        runner = std::make_unique<app::ScriptRunner>(*host, app::SimScript::Parse(text.str(), script.string()),
                                                     [this] { return host->world().time().time; });
    }
    void TearDown() override {
        runner.reset();
        host.reset();
    }
    // Plays the script up to this game time.
    void PlayTo(double seconds) {
        while (host->world().time().time < seconds - 1e-6) {
            runner->RunDue();
            runner->StepWalk();
            host->Step(1.0f / 60.0f);
        }
    }
    // How often each model is drawn in this frame, by mesh name.
    std::map<std::string, int> Drawn() {
        std::map<std::string, int> out;
        for (const auto& d : app::desktop::FrameCollector::Collect(host->world()).meshes) ++out[d.mesh->name];
        return out;
    }
    // Every model shown in the park now, seen by the camera or not.
    std::map<std::string, int> Shown() {
        std::map<std::string, int> out;
        for (engine::Renderer* r : host->world().GetSystem<engine::RenderSystem>().renderers())
            if (auto* m = dynamic_cast<engine::MeshRenderer*>(r); m && m->isActiveAndEnabled() && m->mesh())
                ++out[m->mesh()->name];
        return out;
    }
    static int Count(const std::map<std::string, int>& drawn, const std::string& name) {
        const auto it = drawn.find(name);
        return it == drawn.end() ? 0 : it->second;
    }

    testsupport::TestDataFolder folder{"park-look"};
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<app::ScriptRunner> runner;
};

TEST_F(ParkLookTest, BuyingTheWholeParkShowsEveryModelAndEachRevealPopsIn) {
    PlayTo(5.0);
    auto start = Drawn();
    for (const char* part : {"keeper/Torso", "keeper/Head", "keeper/Hat", "keeper/Arm", "keeper/Leg", "spot/Frame", "spot/Coin"})
        EXPECT_GT(Count(start, part), 0) << part << " is drawn at the start";
    EXPECT_EQ(Count(start, "keeper/Arm"), 2) << "two arms";
    EXPECT_EQ(Count(start, "keeper/Leg"), 2) << "two legs";
    EXPECT_EQ(Count(start, "Capsule"), 0) << "no capsule stands in for the keeper";
    {
        const auto frame = app::desktop::FrameCollector::Collect(host->world());
        int casters = 0;
        for (const auto& d : frame.meshes) casters += d.castShadow && d.mesh->name.rfind("keeper/", 0) == 0;
        EXPECT_GE(casters, 5) << "the keeper throws a shadow";
        for (const auto& d : frame.meshes)
            if (d.mesh->name == "spot/Coin") {
                EXPECT_FALSE(d.castShadow) << "a floating icon throws none";
            }
    }

    // The fountain is paid at about 57 s and shown a second later: it pops in.
    bool popped = false, grew = false;
    size_t confetti = 0;
    for (double t = 56.0; t < 62.0 && !(popped && grew); t += 1.0 / 60.0) {
        PlayTo(t);
        for (engine::VisualPop* pop : host->world().FindObjectsOfType<engine::VisualPop>()) {
            if (pop->gameObject().name() != "Fountain") continue;
            popped = popped || (pop->scale() > 0.0f && pop->scale() < 0.5f);
            grew = grew || pop->scale() > 1.02f;
        }
        confetti = std::max(confetti, app::desktop::FrameCollector::Collect(host->world()).particles.size());
    }
    EXPECT_TRUE(popped) << "the fountain starts small";
    EXPECT_TRUE(grew) << "and grows past its size before settling";
    EXPECT_GT(confetti, 30u) << "confetti flies over the bought spot";

    PlayTo(158.0);
    auto bought = Shown();
    for (const char* model : {"building/FeederHouse", "building/UpgradeHouse", "building/Kiosk", "building/Fountain",
                              "building/Deck", "building/LookoutPost", "pen/FenceLongX", "pen/FenceLongZ", "pen/GatePost",
                              "pen/GateLeaf", "pen/Trough", "park/TreeCrown"})
        EXPECT_GT(Count(bought, model), 0) << model << " is drawn once the park is bought";
    EXPECT_EQ(Count(bought, "spot/Frame"), 0) << "no spot is left on offer";
    EXPECT_GT(Drawn().size(), 10u) << "and the camera sees a part of it";
    for (const auto& [name, count] : bought)
        EXPECT_TRUE(name != "Box" || count < 40) << "the park is drawn with its models, not " << count << " boxes";
    // Every model a frame names is one the game builds (or a primitive).
    for (const auto& [name, count] : bought)
        if (name.find('/') != std::string::npos) {
            EXPECT_NE(app::meshes::ModelLibrary::Find(name), nullptr) << name;
        }
}

}  // namespace
