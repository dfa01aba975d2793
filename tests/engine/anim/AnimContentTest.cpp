// Animator controllers and animators authored in content.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/scene/World.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// Every test gets its own temporary folder, registry and world, so content written by one test
// cannot leak into another. folder_ is declared before root because members are initialised in
// declaration order and root is taken from folder_.
class AnimContentTest : public ::testing::Test {
protected:
    AnimContentTest() : root(folder_.Path()) {
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "anim");
        RegisterAnimContent(registry);
        RegisterAnimContent(registry);  // a second call changes nothing
    }
    void Write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }

    testsupport::TempFolder folder_;
    std::filesystem::path root;
    ComponentRegistry registry;
    World world;
};

// Idle to Fill has no duration and so switches at once, while Fill to Idle blends for 0.25 s, long
// enough to be caught midway. Tests edit this text by searching for substrings, so its spacing
// matters.
constexpr const char* kRing = R"({"type": "AnimatorController",
  "parameters": [{"name": "Selecting", "type": "Bool"}, {"name": "timer", "type": "Float", "defaultFloat": 0.25}],
  "layers": [{"defaultState": "Idle",
    "states": [{"name": "Idle", "loop": true}, {"name": "Fill", "clip": "fill", "length": 1, "timeParameter": "timer"}],
    "transitions": [{"from": "Idle", "to": "Fill", "conditions": [{"parameter": "Selecting", "mode": "If"}]},
                    {"from": "Fill", "to": "Idle", "duration": 0.25,
                     "conditions": [{"parameter": "Selecting", "mode": "IfNot"}]}]}]})";

TEST_F(AnimContentTest, AuthoredControllerDrivesAnAuthoredAnimator) {
    Write("anim/Ring.json", kRing);
    Write("templates/Ring.json", R"({"name": "Ring", "components": [
        {"type": "Animator", "controller": "anim/Ring.json", "speed": 2, "keepAnimatorStateOnDisable": true}]})");
    ContentLoader loader(root, registry);
    GameObject* ring = world.Instantiate(*loader.LoadTemplate("templates/Ring.json"));
    auto* a = ring->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 2.0f);
    EXPECT_TRUE(a->keepAnimatorStateOnDisable);
    EXPECT_FLOAT_EQ(a->GetFloat("timer"), 0.25f);
    a->SetBool("Selecting", true);
    world.Step(0.02f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Fill"));
    // The time comes from "timer", not the clock: one 0.02 s step at speed 2 would give only 0.04
    // of the 1 s clip.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    a->SetBool("Selecting", false);
    world.Step(0.02f);
    // Even at double speed a 0.02 s step covers 0.04 s of the 0.25 s blend, so it must still be
    // running.
    EXPECT_TRUE(a->IsInTransition(0));
}

TEST_F(AnimContentTest, BrokenMachineIsALoadErrorNamingThePlace) {
    std::string broken = kRing;
    // The searched text is 12 characters long and occurs only in the second transition, hence
    // index 1 in the expected path.
    broken.replace(broken.find("\"to\": \"Idle\""), 12, "\"to\": \"Rest\"");
    Write("anim/Ring.json", broken);
    ContentLoader loader(root, registry);
    try {
        loader.LoadAsset("anim/Ring.json");
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        // An ASSERT, because the checks below index the first problem and must not run on an empty
        // list.
        ASSERT_EQ(e.problems().size(), 1u);
        EXPECT_EQ(e.problems()[0].file, "anim/Ring.json");
        EXPECT_NE(e.problems()[0].message.find("/layers/0/transitions/1/to: unknown state \"Rest\""), std::string::npos)
            << e.problems()[0].message;
    }
}

TEST_F(AnimContentTest, UnknownParameterTypeIsALoadError) {
    std::string broken = kRing;
    // The quoted word takes 6 characters, and its first match is the type of "Selecting".
    broken.replace(broken.find("\"Bool\""), 6, "\"Flag\"");
    Write("anim/Ring.json", broken);
    ContentLoader loader(root, registry);
    EXPECT_THROW(loader.LoadAsset("anim/Ring.json"), ContentError);
}

}  // namespace
}  // namespace engine
