/*
 * These tests drive particle systems through a simulated world and check counts and states at
 * chosen moments. A system is configured first, then played, and the world is advanced in steps of
 * 0.02 s before its particles are counted or sampled. Three states are kept apart: emitting,
 * playing, and alive, the last of which can outlast a stop while particles remain. The expected
 * numbers follow from rate, lifetime, duration and elapsed time.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem* Make(const std::string& name, GameObject* parent = nullptr) {
        // Set up while inactive, as content is, so playOnAwake has its say.
        auto* o = GameObject::Create(name, parent);
        o->SetActive(false);
        auto* p = o->AddComponent<ParticleSystem>();
        p->playOnAwake = false;
        o->SetActive(true);
        return p;
    }
    // A one-shot puff: 12 particles at once, living 1 s.
    ParticleSystem* Puff(const std::string& name = "Smoke", GameObject* parent = nullptr) {
        ParticleSystem* p = Make(name, parent);
        p->loop = false;
        p->duration = 0.5f;
        // With no steady rate the burst is the sole source, so the tests can expect exact
        // multiples of 12.
        p->rateOverTime = 0.0f;
        p->startLifetime = 1.0f;
        p->bursts = {{0.0f, 12, 1, 0.01f}};
        return p;
    }
    void Run(double seconds) { world.Run(seconds, 0.02f); }

    World world;
};

TEST_F(ParticleSystemTest, OneShotBurstLivesItsLifetimeThenStopsPlaying) {
    ParticleSystem* p = Puff();
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    world.Step(0.02f);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 12);
    // This brings the clock to 0.62 s, between the 0.5 s duration and the 1 s lifetime; the next
    // run ends at 1.12 s, past both.
    Run(0.6);
    EXPECT_FALSE(p->isEmitting()) << "past its duration";
    EXPECT_TRUE(p->isPlaying()) << "its particles are still alive";
    EXPECT_EQ(p->particleCount(), 12);
    Run(0.5);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->IsAlive());
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayingAgainAfterTheEmissionKeepsTheOldParticles) {
    ParticleSystem* p = Puff();
    p->Play();
    Run(0.1);
    p->Play();  // still emitting: nothing happens
    // At 0.6 s the first emission is over, so the next Play starts a new one. The old particles
    // are then 0.6 s old, giving 12 + 12 = 24, and the run after that takes them past 1 s.
    Run(0.5);
    p->Play();  // a second footfall: a new puff beside the fading one
    world.Step(0.02f);
    EXPECT_EQ(p->particleCount(), 24);
    Run(0.5);
    EXPECT_EQ(p->particleCount(), 12) << "the first puff has died";
}

TEST_F(ParticleSystemTest, LoopingRateSettlesAndStopLetsParticlesDie) {
    ParticleSystem* p = Make("Attack");
    p->rateOverTime = 20.0f;
    p->startLifetime = 0.5f;
    p->Play();
    Run(2.0);
    // 20 particles a second living 0.5 s settle at 20 × 0.5 = 10; the tolerance of one covers
    // births and deaths that fall on a step boundary.
    EXPECT_NEAR(p->particleCount(), 10, 1);
    EXPECT_TRUE(p->isEmitting());
    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->IsAlive());
    // The survivors are those born in the last 0.2 s before the stop, about 20 × 0.2 = 4. Another
    // 0.3 s exceeds the lifetime of the youngest.
    Run(0.3);
    EXPECT_GT(p->particleCount(), 0);
    EXPECT_LT(p->particleCount(), 10);
    Run(0.3);
    EXPECT_FALSE(p->IsAlive());
    p->Play();
    p->Stop(true, true);
    EXPECT_EQ(p->particleCount(), 0) << "stop with clear removes what is there";
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildEffects) {
    ParticleSystem* foot = Puff("LeftFoot");
    ParticleSystem* dust = Puff("Dust", &foot->gameObject());
    ParticleSystem* pebbles = Puff("Pebbles", &foot->gameObject());
    foot->Play();
    EXPECT_TRUE(dust->isPlaying());
    EXPECT_TRUE(pebbles->isPlaying());
    // Passing false limits the call to this one system, so the children go on. A call on a child
    // does not reach up to its parent either.
    foot->Stop(false);
    EXPECT_FALSE(foot->isPlaying());
    EXPECT_TRUE(dust->isPlaying());
    dust->Play(false);
    EXPECT_FALSE(foot->isPlaying());
}

TEST_F(ParticleSystemTest, DeactivatingClearsAndPlayOnAwakeRestarts) {
    ParticleSystem* p = Make("Hearts");
    p->rateOverTime = 10.0f;
    p->playOnAwake = true;
    // The object was already active when playOnAwake was set, so it has to go off and on again for
    // the flag to take effect.
    p->gameObject().SetActive(false);
    p->gameObject().SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    Run(1.0);
    p->gameObject().SetActive(false);
    EXPECT_FALSE(p->IsAlive());
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(ParticleSystemTest, SamplesAreDeterministicAndFollowTheirMotion) {
    ParticleSystem* a = Puff("A");
    ParticleSystem* b = Puff("B");
    a->startSpeed = b->startSpeed = 2.0f;
    a->gravityModifier = b->gravityModifier = 1.0f;
    a->Play();
    b->Play();
    Run(0.5);
    std::vector<Particle> pa, pb;
    a->Sample(pa);
    b->Sample(pb);
    ASSERT_EQ(pa.size(), 12u);
    ASSERT_EQ(pb.size(), 12u);
    for (size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].position, pb[i].position);
        // A cone of 25 degrees opening along +z, pulled down by gravity.
        const glm::vec3 flight = pa[i].position - 0.5f * glm::vec3(0, -9.81f, 0) * pa[i].age * pa[i].age;
        EXPECT_GT(flight.z, 0.0f);
        EXPECT_LT(pa[i].velocity.y, 2.0f);
        // 0.5 s of a 1 s lifetime is 0.5; the tolerance is one and a half steps.
        EXPECT_NEAR(pa[i].normalizedAge(), 0.5f, 0.03f);
    }
    // No step follows the new seed, yet the next sample differs, so positions are worked out from
    // the seed when sampling.
    b->seed = 7;
    b->Sample(pb);
    EXPECT_NE(pa[0].position, pb[0].position) << "another seed, another pattern";
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheLiveCount) {
    ParticleSystem* p = Make("Confetti");
    p->rateOverTime = 100.0f;
    p->startLifetime = 5.0f;
    // Uncapped, 2 s at 100 a second would give about 200 particles, and none reaches its 5 s
    // lifetime, so the cap alone holds the count at 50.
    p->maxParticles = 50;
    p->Play();
    Run(2.0);
    EXPECT_EQ(p->particleCount(), 50);
}

TEST_F(ParticleSystemTest, StartDelayHoldsTheFirstParticles) {
    ParticleSystem* p = Puff();
    p->startDelay = 0.3f;
    p->Play();
    // At 0.2 s the system counts as playing though nothing has appeared; at 0.4 s the 0.3 s delay
    // has passed and the burst is out.
    Run(0.2);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 0);
    Run(0.2);
    EXPECT_EQ(p->particleCount(), 12);
}

}  // namespace
}  // namespace engine
