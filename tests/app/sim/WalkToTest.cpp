// The script's walk-to on a park with a navigation mesh: the keeper goes round
// a fence to the target behind it, where straight steering would leave it
// pressed against the fence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/SimRun.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using testsupport::At;

// Plays a script on a private copy of the content. UseFencedPark must come before Run, because it
// sets the content folder that Run hands to the simulation.
class WalkToTest : public ::testing::Test {
protected:
    // The demo content with the fenced park as the first level; without its
    // navigation surface when `withMesh` is false.
    void UseFencedPark(bool withMesh) {
        content = temp.Path() / "content";
        fs::copy(fs::path(SAURPARK_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        std::ifstream in(fs::path(SAURPARK_SOURCE_DIR) / "tests/fixtures/sim/FencedPark.json");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string level = ss.str();
        if (!withMesh) {
            // The leading comma belongs to the text that is cut, so the component list stays valid
            // JSON. The match is exact: a change of spacing in the fixture ends in the assertion
            // below, before erase is given npos.
            const std::string surface = ", {\"type\": \"NavMeshSurface\"}";
            auto at = level.find(surface);
            ASSERT_NE(at, std::string::npos);
            level.erase(at, surface.size());
        }
        // Overwrites the level in the copy, not in the source tree. The temporary stream closes at
        // the end of the statement, so the file is complete before a run reads it.
        std::ofstream(content / "levels" / "Level0.json", std::ios::trunc) << level;
    }
    json Run(const std::string& script) {
        app::SimOptions o = testsupport::FreshStart(temp.Path() / "data", 80.0);
        o.host.contentDir = content;
        o.dump = temp.Path() / "dump.json";
        // Throws SimFailure when a walk cannot be done, and then no dump is read.
        testsupport::Play(o, script);
        return testsupport::ReadJson(o.dump);
    }

    testsupport::TempFolder temp;
    fs::path content;
};

const char* kWalk = "{\"at\":4.5,\"do\":\"tap\",\"target\":\"GameUI/StartPress\"}\n"
                    "{\"at\":6,\"do\":\"walk-to\",\"object\":\"Target\",\"within\":1}\n"
                    "{\"at\":75,\"do\":\"app\",\"event\":\"quit\"}\n";

TEST_F(WalkToTest, FollowsTheMeshRoundAFence) {
    UseFencedPark(true);
    json end = Run(kWalk);
    ASSERT_TRUE(end.contains("keeper"));
    const json& p = At(end, "keeper/position");
    EXPECT_NEAR(p.at(0).get<double>(), 0.0, 1.0);
    EXPECT_NEAR(p.at(2).get<double>(), 6.0, 1.0);
    EXPECT_GE(At(end, "navmesh/bakes").get<int>(), 1);
}

TEST_F(WalkToTest, ANameWithAChildPathGoesToThatChild) {
    UseFencedPark(true);
    std::string walk = kWalk;
    walk.replace(walk.find("\"Target\""), 8, "\"Marks/Target\"");
    json end = Run(walk);
    const json& p = At(end, "keeper/position");
    EXPECT_NEAR(p.at(2).get<double>(), 6.0, 1.0);

    walk.replace(walk.find("Marks/Target"), 12, "Marks/Nothing");
    try {
        Run(walk);
        FAIL() << "there is no such child";
    } catch (const app::SimFailure& e) {
        EXPECT_NE(std::string(e.what()).find("walk-to: no active object \"Marks/Nothing\""), std::string::npos)
            << e.what();
    }
}

TEST_F(WalkToTest, WithoutAMeshItSteersStraightAndTheFenceStopsIt) {
    UseFencedPark(false);
    try {
        Run(kWalk);
        // Reached only if the walk ended without an exception, which would mean the fence no
        // longer blocks the straight way.
        FAIL() << "the walk should not arrive";
    } catch (const app::SimFailure& e) {
        EXPECT_NE(std::string(e.what()).find("walk-to \"Target\": still"), std::string::npos) << e.what();
    }
}

}  // namespace
