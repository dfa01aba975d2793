#pragma once
#include "engine/platform/WallClockSource.h"

namespace engine {

// The system clock, with a monotonic clock for interval timers.
class RealWallClock final : public WallClockSource {
public:
    int64_t UtcTicks() const override;
    int64_t TimerTicks() const override;
};

}  // namespace engine
