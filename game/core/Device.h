#pragma once
// Device: what the game asks of the phone beyond the engine's scene — screen
// sleep, the requested frame rate, the version text and the build kind. The
// front end reads the first two each frame; the host may set the last two.
#include <string>

namespace game {

enum class SleepTimeout { SystemSetting, NeverSleep };

class Device {
public:
    static SleepTimeout sleepTimeout();
    static void SetSleepTimeout(SleepTimeout timeout);
    // -1: the platform's default rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // The build's version ("0.1.0"); settable for tests and packaging.
    static std::string version();
    static void SetVersion(std::string version);
    // Debug builds are development builds unless set otherwise.
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);
    // Back to the build's defaults (tests).
    static void Reset();
};

}  // namespace game
