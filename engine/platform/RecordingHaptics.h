#pragma once
// Keeps the length of every pulse, for tests.
#include <mutex>
#include <vector>

#include "engine/platform/HapticsBackend.h"

namespace engine {

class RecordingHaptics final : public HapticsBackend {
public:
    void Vibrate(int milliseconds) override {
        std::lock_guard lock(mutex_);
        pulses_.push_back(milliseconds);
    }
    std::vector<int> Pulses() const {
        std::lock_guard lock(mutex_);
        return pulses_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<int> pulses_;
};

}  // namespace engine
