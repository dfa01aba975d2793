/*
 * Holds the device settings in one process-wide state that the static methods read and write from
 * any thread. Setting a value only records it here; applying it is up to whoever reads it.
 */
#include "game/core/Device.h"

#include <atomic>
#include <mutex>

namespace game {
namespace {
// The small values are atomics and need no lock. The string cannot be one, so the mutex guards
// version alone.
struct State {
    std::atomic<SleepTimeout> sleep{SleepTimeout::SystemSetting};
    std::atomic<int> frameRate{-1};
    std::atomic<bool> development{SAURPARK_GAME_DEVELOPMENT_BUILD != 0};
    std::mutex mutex;
    std::string version = SAURPARK_GAME_VERSION;
};
// Built on first use, so it is ready even when called during static initialisation.
State& GetState() {
    static State state;
    return state;
}
}  // namespace

SleepTimeout Device::sleepTimeout() { return GetState().sleep.load(); }
void Device::SetSleepTimeout(SleepTimeout timeout) { GetState().sleep.store(timeout); }
int Device::targetFrameRate() { return GetState().frameRate.load(); }
void Device::SetTargetFrameRate(int framesPerSecond) { GetState().frameRate.store(framesPerSecond); }
// Returns a copy made under the lock, so a later SetVersion cannot change the caller's text.
std::string Device::version() {
    std::lock_guard lock(GetState().mutex);
    return GetState().version;
}
void Device::SetVersion(std::string version) {
    std::lock_guard lock(GetState().mutex);
    GetState().version = std::move(version);
}
bool Device::isDevelopmentBuild() { return GetState().development.load(); }
void Device::SetDevelopmentBuild(bool development) { GetState().development.store(development); }
void Device::Reset() {
    SetSleepTimeout(SleepTimeout::SystemSetting);
    SetTargetFrameRate(-1);
    SetVersion(SAURPARK_GAME_VERSION);
    SetDevelopmentBuild(SAURPARK_GAME_DEVELOPMENT_BUILD != 0);
}

}  // namespace game
