#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();
constexpr float kPi = 3.14159265358979f;

uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Deterministic numbers in [0, 1) for one particle.
class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t key) : state_(key) {}
    float Next() {
        state_ = Mix(state_);
        // The top 24 bits fit a float exactly, so the largest result stays just below 1 instead of
        // rounding up to it.
        return static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
    }

private:
    uint64_t state_;
};

glm::vec3 UnitVector(ParticleRandom& r) {
    // Equal steps in z cover equal areas of a sphere, so the directions are spread evenly.
    const float z = r.Next() * 2.0f - 1.0f, a = r.Next() * 2.0f * kPi;
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {s * std::cos(a), s * std::sin(a), z};
}

}  // namespace

bool ParticleSystem::isEmitting() const {
    if (!playing_ || generations_.empty()) return false;
    const Generation& g = generations_.back();
    // Also true during the start delay, when the emission time is still negative.
    return EmissionTime(g) < g.end;
}

bool ParticleSystem::IsAlive() const {
    if (playing_) return true;
    for (const auto& g : generations_)
        if (HasLive(g)) return true;
    return false;
}

float ParticleSystem::time() const {
    if (generations_.empty()) return 0.0f;
    // The start delay reads as 0. With a duration of 5, an emission time of 12 gives 2 when
    // looping and 5 otherwise.
    const double e = std::max(0.0, EmissionTime(generations_.back()));
    if (loop && duration > 0.0f) return static_cast<float>(std::fmod(e, static_cast<double>(duration)));
    return static_cast<float>(std::min(e, static_cast<double>(duration)));
}

bool ParticleSystem::HasLive(const Generation& g) const {
    // Still inside its emission window (start delay included), or some
    // particle it made is still alive.
    if (EmissionTime(g) < g.end) return true;
    scratch_.clear();
    Emissions(g, scratch_);
    return !scratch_.empty();
}

void ParticleSystem::Emissions(const Generation& g, std::vector<Emission>& out) const {
    const double e = EmissionTime(g);
    // Older emissions have already died. With a lifetime of 5, an emission time of 12 and an end
    // of 10, the window runs from 7 to 10.
    const double from = std::max({0.0, e - static_cast<double>(startLifetime)});
    const double to = std::min(e, g.end);
    if (to < from || e < 0.0) return;
    const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
    // The strict test against the lifetime drops a particle whose age equals it, although the
    // window includes that moment.
    auto keep = [&](double at) { return at >= from && at <= to && at > g.clearedUpTo && (at > e - startLifetime); };
    if (rateOverTime > 0.0f) {
        const double rate = rateOverTime;
        // k numbers emissions from the start of the play, not from the window, so a particle keeps
        // its id from frame to frame. At a rate of 10, a window from 7 starts at k = 70.
        for (double k = std::ceil(from * rate); k / rate <= to && out.size() < cap * 2; k += 1.0)
            if (keep(k / rate)) out.push_back({k / rate, Mix(static_cast<uint64_t>(k) * 2 + 1)});
    }
    if (duration > 0.0f && !bursts.empty()) {
        const double d = duration;
        // Visits just the loops the window touches: with a duration of 5, a window from 7 to 12
        // covers loops 1 and 2.
        const double firstLoop = loop ? std::floor(from / d) : 0.0, lastLoop = loop ? std::floor(to / d) : 0.0;
        for (double l = firstLoop; l <= lastLoop; l += 1.0)
            for (size_t b = 0; b < bursts.size(); ++b)
                for (int c = 0; c < std::max(1, bursts[b].cycles); ++c) {
                    const double inLoop = bursts[b].time + static_cast<double>(c) * bursts[b].interval;
                    // Cycles do not spill into the next loop: with a duration of 5, a burst at 4
                    // with interval 0.5 keeps the cycles at 4 and 4.5 and drops the one at 5.
                    if (inLoop >= d) continue;
                    const double at = l * d + inLoop;
                    if (!keep(at)) continue;
                    // Built from loop, burst and cycle, so the same particle gets the same id on
                    // every call.
                    const uint64_t key = Mix((static_cast<uint64_t>(l) << 32) ^ (b << 16) ^ static_cast<uint64_t>(c)) * 2;
                    for (int i = 0; i < bursts[b].count; ++i) out.push_back({at, Mix(key + static_cast<uint64_t>(i))});
                }
    }
}

int ParticleSystem::particleCount() const {
    std::vector<Particle> live;
    Sample(live);
    return static_cast<int>(live.size());
}

void ParticleSystem::Sample(std::vector<Particle>& out) const {
    out.clear();
    std::vector<Emission> emitted;
    for (const auto& g : generations_) {
        const size_t first = emitted.size();
        Emissions(g, emitted);
        // Generations start at different clock times, so their emission times cannot be compared,
        // but ages can; the sort below relies on this.
        for (size_t i = first; i < emitted.size(); ++i) emitted[i].at = EmissionTime(g) - emitted[i].at;  // now the age
    }
    // Oldest first; a full system makes no new particles.
    std::stable_sort(emitted.begin(), emitted.end(), [](const Emission& a, const Emission& b) { return a.at > b.at; });
    if (emitted.size() > static_cast<size_t>(std::max(0, maxParticles))) emitted.resize(std::max(0, maxParticles));

    // Gravity pulls down in the world, whichever way the effect is turned.
    const glm::vec3 gravity = transform().InverseTransformDirection(glm::vec3(0.0f, -9.81f * gravityModifier, 0.0f));
    for (const auto& e : emitted) {
        // A generator per particle keeps its start and direction the same on every call, whichever
        // other particles are alive.
        ParticleRandom r(Mix(e.id ^ (static_cast<uint64_t>(seed) << 1)));
        glm::vec3 start(0.0f), dir(0.0f, 0.0f, 1.0f);
        switch (shape) {
            case ParticleShape::Point: dir = UnitVector(r); break;
            case ParticleShape::Sphere:
                dir = UnitVector(r);
                start = dir * shapeRadius * r.Next();
                break;
            case ParticleShape::Hemisphere:
                dir = UnitVector(r);
                dir.z = std::abs(dir.z);
                start = dir * shapeRadius * r.Next();
                break;
            case ParticleShape::Cone: {
                // Points on the base disc; the further out, the more the
                // direction leans outwards, up to the cone's angle.
                const float radial = std::sqrt(r.Next()), around = r.Next() * 2.0f * kPi;
                const glm::vec2 out2(std::cos(around), std::sin(around));
                // The square root in radial spreads the starts evenly over the disc instead of
                // crowding them at its centre.
                start = glm::vec3(out2 * radial * shapeRadius, 0.0f);
                // With a shapeAngle of 25, a particle starting halfway out leans 12.5 degrees.
                const float lean = glm::radians(shapeAngle) * radial;
                dir = glm::vec3(out2 * std::sin(lean), std::cos(lean));
                break;
            }
        }
        Particle p;
        p.age = static_cast<float>(e.at);
        p.lifetime = startLifetime;
        p.size = startSize;
        p.color = startColor;
        p.velocity = dir * startSpeed + gravity * p.age;
        // Computed from the age alone, so the frame rate does not alter the path. At speed 5 and
        // age 2 without gravity, a particle is 10 from its start.
        p.position = start + dir * startSpeed * p.age + 0.5f * gravity * p.age * p.age;
        out.push_back(p);
    }
}

template <class Fn> void ParticleSystem::ForEach(bool withChildren, Fn&& fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>()) fn(*p);
}

void ParticleSystem::PlaySelf() {
    // A repeated Play does nothing while emission is pending or running; afterwards it adds a
    // generation beside the old one, whose particles live on.
    if (isEmitting()) return;
    Generation g;
    g.start = clock_;
    g.end = loop ? kForever : static_cast<double>(duration);
    generations_.push_back(g);
    playing_ = true;
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleSystem& p) {
        if (p.playing_ && !p.generations_.empty()) {
            Generation& g = p.generations_.back();
            // Emissions before this moment stay in the window, so their particles live out their
            // time. The min keeps an end that has already passed from moving later.
            g.end = std::min(g.end, std::max(0.0, p.EmissionTime(g)));
        }
        p.playing_ = false;
        if (clear) p.generations_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        // Emission goes on; keep() in Emissions rejects times up to this mark.
        for (auto& g : p.generations_) g.clearedUpTo = p.EmissionTime(g);
    });
}

void ParticleSystem::Simulate(float deltaTime) {
    // A negative step counts as zero, so the clock does not run backwards.
    clock_ += std::max(0.0f, deltaTime);
    // Earlier plays go once their last particle has died.
    for (size_t i = generations_.size(); i-- > 1;)
        if (!HasLive(generations_[i - 1])) generations_.erase(generations_.begin() + static_cast<std::ptrdiff_t>(i - 1));
    // A looping play has an infinite end, so it gets here only after Stop.
    if (!generations_.empty() && !HasLive(generations_.back())) {
        generations_.clear();
        playing_ = false;  // a one-shot whose last particle has died
    }
}

void ParticleSystem::OnEnable() {
    world().GetSystem<RenderSystem>().Add(*this);
    // Starts this effect alone; child effects go by their own flag.
    if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    world().GetSystem<RenderSystem>().Remove(*this);
    playing_ = false;
    // The clock is not reset, since the next play records its own start on it.
    generations_.clear();
}

}  // namespace engine
