/*
 * Draws every value from one 64-bit Mersenne Twister with a fixed starting seed, so a run that
 * never calls InitState repeats the same engine output. The circle and sphere methods build on the
 * float Range and Value, so each call moves the shared sequence on and changes what later callers
 * get.
 */
#include "engine/base/Random.h"

#include <cmath>

namespace engine {
namespace {
std::mt19937_64& Source() {
    static std::mt19937_64 source(20261223u);
    return source;
}
}  // namespace

void Random::InitState(uint64_t seed) { Source().seed(seed); }

std::mt19937_64& Random::Engine() { return Source(); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns without drawing, so the sequence does not move.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Source());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Draw on [0, 1] inclusive so both ends can come up.
    double u = static_cast<double>(Source()() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * u);
}

float Random::Value() { return Range(0.0f, 1.0f); }

glm::vec2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 6.28318530718f);
    // The square root spreads points evenly over the area: a Value of 0.25 gives radius 0.5, the
    // circle holding a quarter of the area.
    float r = std::sqrt(Value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

glm::vec3 Random::OnUnitSphere() {
    // Equal steps in z cut equal areas from a sphere, so a uniform z does not crowd the poles.
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 6.28318530718f);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

// The cube root does the same for volume: 0.125 gives radius 0.5, which holds an eighth of it.
glm::vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

}  // namespace engine
