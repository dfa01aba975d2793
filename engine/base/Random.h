#pragma once
// The one seedable random source. Integer ranges exclude the upper end, float
// ranges include it. Only the main thread draws from it.
#include <cstdint>
#include <random>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);  // returns min when max <= min
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static glm::vec2 InsideUnitCircle();
    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();
    static std::mt19937_64& Engine();
};

}  // namespace engine
