// A tamed wild dinosaur grows back at its habitat: hidden and inert first,
// after the opening tutorial and a wait, with a bounce; a special one never.
#include "DinoScene.h"
#include "game/core/Randomizer.h"

namespace game::test {
namespace {

// Taming an ordinary dinosaur creates its successor inside the same TakeDamage call, and these
// tests find it by listing the dinosaurs and leaving out the known ones. The newcomer waits at
// scale 0 on the respawning layer, dead and with its brain off, then grows, and becomes a wild,
// living target only once its bounce has ended. The tutorial preference holds back its wait, the
// end of the level stops it, and a Randomizer on the parent group can change its species.
class RespawnTest : public DinoScene {
protected:
    RespawnTest() {
        Ground();
        raptor = MakeDino({10, 0, 0}, Pattern(Square({10, 0, 0}, 4)));
        Step();
    }
    // Every dinosaur but the ones given.
    std::vector<Dinosaur*> Others(std::initializer_list<const Dinosaur*> known) {
        std::vector<Dinosaur*> out;
        for (Dinosaur* d : world.FindObjectsOfType<Dinosaur>(true))
            if (std::find(known.begin(), known.end(), d) == known.end()) out.push_back(d);
        return out;
    }
    // Gives null unless exactly one other dinosaur exists, so the callers' null check also fails
    // when a taming produced two.
    Dinosaur* Newcomer() {
        auto others = Others({raptor.dino});
        return others.size() == 1 ? others.front() : nullptr;
    }
    Dino raptor;
};

TEST_F(RespawnTest, ANewcomerGrowsAtTheHabitatHiddenAndInertUntilItsBounceEnds) {
    // Led away before it is tamed.
    raptor.object->transform().SetPosition({-20, 0, 5});
    raptor.dino->TakeDamage(10.0f);
    Dinosaur* n = Newcomer();
    ASSERT_NE(n, nullptr);
    GameObject& o = n->gameObject();
    EXPECT_LT(Flat(o.transform().position(), {10, 0, 0}), 0.3f) << "at the habitat, not where it was tamed";
    EXPECT_EQ(o.layer(), Dinosaur::RespawningLayer);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(0.0f));
    EXPECT_TRUE(n->isDead);
    EXPECT_FALSE(n->Brain()->enabled());
    EXPECT_FALSE(n->DinoUI()->healthAnimator->GetBool("isFinished")) << "its bar starts fresh";
    EXPECT_EQ(n->currentHealth, 0.0f);

    Run(4.9);  // respawnTime 5
    EXPECT_EQ(o.transform().localScale(), glm::vec3(0.0f));
    // Counted from the taming: growth begins at 5 s, so at 5.9 s it is still under way, and at 6.5
    // s, after the last run below, growth and bounce are both over.
    Run(1.0);
    EXPECT_GT(o.transform().localScale().x, 0.0f) << "growing";
    EXPECT_EQ(o.layer(), Dinosaur::RespawningLayer) << "not a target while it grows";
    EXPECT_TRUE(n->isDead);
    // Far more than the 10 that tames a grown one, so only its growing state can keep it tameable
    // here.
    n->TakeDamage(100.0f);
    EXPECT_TRUE(n->isTameable) << "cannot be tamed while it grows";
    // Growth 1 s; bounce from 0.5 s for 0.5 s.
    Run(0.6);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f)) << "exactly its size";
    EXPECT_EQ(o.layer(), Dinosaur::WildLayer);
    EXPECT_FALSE(n->isDead);
    EXPECT_TRUE(n->Brain()->enabled());
    Run(0.5);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f)) << "no tween writes over it afterwards";
}

TEST_F(RespawnTest, ANewcomerGrowsOnItsHabitatWhateverStandsThere) {
    // The tamed one stands on its habitat, seen on screen (so a copy of it
    // would choose to wander), its body and its agent in the way as the
    // park's dinosaurs have them.
    raptor.brain->onScreen = true;
    raptor.agent->obstacleAvoidanceType = ObstacleAvoidanceType::MedQualityObstacleAvoidance;
    raptor.agent->Warp({10, 0, 0});
    Step();
    raptor.dino->TakeDamage(10.0f);
    Dinosaur* n = Newcomer();
    ASSERT_NE(n, nullptr);
    Ref<Dinosaur> newcomer(n);
    float furthest = 0.0f;
    for (double t = 0; t < 10.0 && newcomer && newcomer->gameObject().layer() != Dinosaur::WildLayer; t += Dt) {
        Step();
        raptor.agent->Warp({10, 0, 0});  // the tamed one keeps standing there
        if (newcomer) furthest = std::max(furthest, Flat(newcomer->transform().position(), {10, 0, 0}));
    }
    ASSERT_TRUE(newcomer);
    EXPECT_EQ(newcomer->gameObject().layer(), Dinosaur::WildLayer) << "it has grown";
    EXPECT_LT(furthest, 0.05f) << "it grew where it was made, not pushed aside or walking off";
}

TEST_F(RespawnTest, DuringTheOpeningTutorialNothingGrowsUntilTheFirstVisitorLeaves) {
    Preferences::SetInt(Constants::IsFirstVisitorLeaved, 0);
    raptor.dino->TakeDamage(10.0f);
    Dinosaur* n = Newcomer();
    ASSERT_NE(n, nullptr);
    Run(30.0);
    EXPECT_EQ(n->transform().localScale(), glm::vec3(0.0f));
    Preferences::SetInt(Constants::IsFirstVisitorLeaved, 1);
    // The 5 s wait begins when the visitor leaves and not at the taming: although 30 s have
    // already gone by, 4.9 s more must still show nothing.
    Run(4.9);
    EXPECT_EQ(n->transform().localScale(), glm::vec3(0.0f));
    Run(2.0);
    EXPECT_EQ(n->gameObject().layer(), Dinosaur::WildLayer);
}

TEST_F(RespawnTest, TheGrowthGoesOnWhenTheTamedDinosaurIsGone) {
    raptor.dino->TakeDamage(10.0f);
    Dinosaur* n = Newcomer();
    ASSERT_NE(n, nullptr);
    // A Ref can be tested after its object is gone; the bare pointer would dangle if the newcomer
    // were destroyed along with the tamed one.
    Ref<Dinosaur> newcomer(n);
    world.Destroy(raptor.object);
    // Covers the 5 s wait and the growth after it, neither of which may depend on the destroyed
    // dinosaur still being there.
    Run(7.0);
    ASSERT_TRUE(newcomer);
    EXPECT_EQ(newcomer->gameObject().layer(), Dinosaur::WildLayer);
    EXPECT_FALSE(newcomer->isDead);
}

TEST_F(RespawnTest, TheEndOfTheLevelStopsTheGrowth) {
    raptor.dino->TakeDamage(10.0f);
    Dinosaur* n = Newcomer();
    ASSERT_NE(n, nullptr);
    // The level ends during the wait. The newcomer is not removed but stays hidden and dead, even
    // after twice its normal wait.
    bus->OnLevelDone.Invoke(true);
    Run(10.0);
    EXPECT_EQ(n->transform().localScale(), glm::vec3(0.0f));
    EXPECT_TRUE(n->isDead);
}

TEST_F(RespawnTest, ANewcomerIsAnOrdinaryWildDinosaurThatGrowsBackInTurn) {
    raptor.dino->TakeDamage(10.0f);
    Dinosaur* n = Newcomer();
    ASSERT_NE(n, nullptr);
    Run(7.0);
    n->TakeDamage(10.0f);
    // With the raptor and the first newcomer left out, the single one remaining is the successor
    // of that newcomer.
    EXPECT_EQ(Others({raptor.dino, n}).size(), 1u);
}

TEST_F(RespawnTest, ASpeciesGroupMayBringBackAnotherSpecies) {
    // Two templates of the group: a triceratops and a stegosaurus.
    auto tri = Species(DinosaurType::Triceratops, 10.0f);
    auto steg = Species(DinosaurType::Stegosaurus, 10.0f);
    // Owns the templates for the whole test, since the group's list is built from raw pointers to
    // them.
    std::vector<std::unique_ptr<GameObject>> templates;
    for (auto* s : {tri.get(), steg.get()}) {
        auto t = GameObject::CreateTemplate("Kind");
        auto* d = t->AddComponent<Dinosaur>();
        d->baseData = s;
        t->AddComponent<NavMeshAgent>();
        t->AddComponent<DinosaurBrain>();
        t->AddComponent<Respawner>()->respawnTime = 1.0f;
        templates.push_back(std::move(t));
    }
    GameObject* group = GameObject::Create("Group");
    auto* pick = group->AddComponent<Randomizer>();
    for (auto& t : templates) pick->dinos.emplace_back(t.get(), "kind.json");
    std::set<DinosaurType> seen;
    // The species is picked at random, so several tamings are needed to see both. With even,
    // independent picks, twelve would miss one of the two about once in 2048 runs.
    for (int i = 0; i < 12; ++i) {
        Dino d = MakeDino({0, 0, 12}, Pattern(Square({0, 0, 12}, 3)));
        // The group is found through the parent, so this has to be set before the taming.
        d.object->transform().SetParent(&group->transform());
        Step();
        d.dino->TakeDamage(10.0f);
        for (Dinosaur* other : Others({})) {
            // The layer tells the newcomer from the tamed dinosaur and from the fixture's raptor,
            // which is still wild.
            if (other->gameObject().layer() == Dinosaur::RespawningLayer) {
                seen.insert(other->type);
                EXPECT_EQ(other->Brain()->patternPointsParent.Get(), d.brain->patternPointsParent.Get())
                    << "it walks the tamed one's loop";
                EXPECT_EQ(other->Brain()->PatternCount(), 4);
                EXPECT_EQ(other->gameObject().transform().parent(), &group->transform());
                // Removed before the next pass, which would otherwise find it still waiting.
                // Others returned a list of its own, so the loop is not disturbed.
                world.Destroy(&other->gameObject());
            }
        }
        world.Destroy(d.object);
        Step();
    }
    EXPECT_EQ(seen, (std::set<DinosaurType>{DinosaurType::Triceratops, DinosaurType::Stegosaurus}));
}

TEST_F(RespawnTest, AnEmptySpeciesGroupLogsAndSpawnsNothing) {
    ErrorLog errors;
    // A group whose Randomizer has no templates to pick from.
    GameObject* group = GameObject::Create("Group");
    group->AddComponent<Randomizer>();
    Dino d = MakeDino({0, 0, 12}, Pattern(Square({0, 0, 12}, 3)));
    d.object->transform().SetParent(&group->transform());
    Step();
    d.dino->TakeDamage(10.0f);
    EXPECT_EQ(errors.Count("Dino list is empty!"), 1);
    // There is no fallback to the tamed dinosaur's own species: an empty list means no newcomer.
    EXPECT_EQ(Others({raptor.dino, d.dino}).size(), 0u);
    EXPECT_TRUE(d.brain->isFriendlyDino) << "the taming itself goes on";
}

TEST_F(RespawnTest, EachSpeciesGrowsWithItsOwnSound) {
    struct Case {
        DinosaurType type;
        const char* sound;
    };
    // Sounds may be shared: Stegosaurus and Triceratops use one between them, and Kentrosaurus
    // gets the velociraptor's.
    for (Case c : {Case{DinosaurType::Brachiosaurus, "spawn_brachiosaurus"},
                   Case{DinosaurType::Stegosaurus, "spawn_stegosaurus_and_triceratops"},
                   Case{DinosaurType::Triceratops, "spawn_stegosaurus_and_triceratops"},
                   Case{DinosaurType::TRex, "spawn_trex"}, Case{DinosaurType::Velociraptor, "spawn_velociraptor"},
                   Case{DinosaurType::Kentrosaurus, "spawn_velociraptor"}})
        EXPECT_EQ(Respawner::RespawnSound(c.type), c.sound);
}

}  // namespace
}  // namespace game::test
