// A tamed dinosaur joins the keeper's team and follows the keeper across the
// mesh at its follower speed, stopping short of it.
#include <gtest/gtest.h>

#include "game/dinosaurs/FollowState.h"
#include "game/player/Player.h"
#include "game/player/TeamManager.h"
#include "tests/game/dinosaurs/DinoScene.h"

namespace game::test {
namespace {

class FollowStateTest : public DinoScene {
protected:
    void MakeTeamKeeper(glm::vec3 at) {
        Keeper(at);
        team = keeper->AddComponent<TeamManager>();
        keeper->AddComponent<Player>();
    }
    TeamManager* team = nullptr;
};

TEST_F(FollowStateTest, ATamedDinosaurFollowsTheKeeperOverTwentyMetres) {
    Ground();
    MakeTeamKeeper({0, 1, -6});
    Dino d = MakeDino({0, 0, 0}, Pattern(Square({0, 0, 0}, 4)));
    Step();
    d.dino->TakeDamage(10.0f);
    ASSERT_EQ(team->followers.size(), 1u);
    EXPECT_EQ(d.brain->StateName(), "FollowState");
    EXPECT_FLOAT_EQ(d.agent->speed, 4.0f) << "the species' follower speed, no speed bonus bought";
    EXPECT_FLOAT_EQ(d.agent->stoppingDistance, 1.5f);
    EXPECT_FALSE(d.agent->autoBraking);

    // The keeper walks 20 m at 3.5 m/s; the follower keeps up.
    glm::vec3 from = keeper->transform().position();
    for (int i = 0; i < 300; ++i) {
        float t = std::min(1.0f, static_cast<float>(i) * Dt * 3.5f / 20.0f);
        MoveKeeper(from + glm::vec3(20.0f * t, 0.0f, 0.0f));
        Step();
    }
    Run(2.0);
    float gap = Flat(d.object->transform().position(), keeper->transform().position());
    EXPECT_LT(gap, 3.0f) << "caught up with the keeper";
    EXPECT_GT(gap, 1.0f) << "and stopped short of it";
}

}  // namespace
}  // namespace game::test
