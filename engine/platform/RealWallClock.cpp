/*
 * Counts both clocks in ticks of 100 ns, ten million to the second; UtcTicks adds
 * DateTime::UnixEpochTicks to the Unix time, while TimerTicks has an arbitrary start, so only
 * differences between its readings mean anything.
 */
#include "engine/platform/RealWallClock.h"

#include <chrono>

#include "engine/platform/DateTime.h"

namespace engine {

int64_t RealWallClock::UtcTicks() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime::UnixEpochTicks + ticks.count();
}

int64_t RealWallClock::TimerTicks() const {
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(sinceStart).count();
}

}  // namespace engine
