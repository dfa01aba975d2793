#pragma once
// Game time of the current world: a virtual clock stepped by whoever drives the
// frame loop (measured frame times on desktop, fixed steps in tests and sim).
// Inside FixedUpdate, deltaTime is the fixed step and time the fixed time.
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;
    double fixedTime = 0.0;
    float deltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float smoothDeltaTime = 0.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double realtimeSinceStartup = 0.0;  // sum of unclamped frame times
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float smoothDeltaTime();
    static uint64_t frameCount();
    static float realtimeSinceStartup();
};

}  // namespace engine
