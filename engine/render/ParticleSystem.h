#pragma once
// ParticleSystem: an effect (dust at a footfall, hearts, confetti) described
// by its emission (a rate over time and timed bursts), its shape and the
// start values of each particle. Playback runs on game time. Particles are
// not stored: Sample works out the live ones from the playback time and the
// seed, so headless runs and the desktop agree on what is shown.
//
// isPlaying: from Play until Stop, or for a one-shot until its last particle
// has died; isEmitting: while it still makes new particles. Deactivating the
// object stops and clears it; playOnAwake plays it whenever it is enabled.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

enum class ParticleShape { Sphere, Hemisphere, Cone, Point };

struct ParticleBurst {
    float time = 0.0f;  // seconds into each loop
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;  // between cycles
};

struct Particle {
    glm::vec3 position{0.0f};  // in the effect's local space
    glm::vec3 velocity{0.0f};
    float size = 1.0f;
    glm::vec4 color{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
public:
    // Authored.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Cone;  // cones open along +z
    float shapeAngle = 25.0f;                   // degrees, half the cone's opening
    float shapeRadius = 1.0f;
    uint32_t seed = 0;

    // withChildren: the effects on child objects too.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    bool IsAlive() const;  // playing, or stopped with particles still alive
    float time() const;    // seconds into the current loop of emission
    int particleCount() const;
    // The live particles, oldest first, at most maxParticles.
    void Sample(std::vector<Particle>& out) const;

    // Moves playback on; the frame loop calls it for active effects.
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    // One Play: its particles live on after a later Play or a Stop.
    struct Generation {
        double start = 0.0;           // clock_ at Play
        double end = 0.0;             // emission time at which emission stops (infinite for a loop)
        double clearedUpTo = -1.0;    // particles emitted up to this emission time were cleared
    };
    struct Emission {
        double at;  // emission time
        uint64_t id;
    };
    double EmissionTime(const Generation& g) const { return clock_ - g.start - startDelay; }
    bool HasLive(const Generation& g) const;
    void Emissions(const Generation& g, std::vector<Emission>& out) const;
    template <class Fn> void ForEach(bool withChildren, Fn&& fn);
    void PlaySelf();

    std::vector<Generation> generations_;
    double clock_ = 0.0;
    bool playing_ = false;
    // Kept between frames so that the per-frame check of which plays still
    // have live particles allocates nothing.
    mutable std::vector<Emission> scratch_;
};

}  // namespace engine
