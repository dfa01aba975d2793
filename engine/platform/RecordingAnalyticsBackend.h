/*
 * Appends each recorded event to a vector under a mutex; Events returns a copy in order of
 * arrival, so a test can inspect it while other threads go on recording.
 */
#pragma once
// Keeps every event in memory, for tests.
#include <mutex>
#include <vector>

#include "engine/platform/AnalyticsBackend.h"

namespace engine {

class RecordingAnalyticsBackend final : public AnalyticsBackend {
public:
    void Record(const AnalyticsEvent& event) override {
        std::lock_guard lock(mutex_);
        events_.push_back(event);
    }
    std::vector<AnalyticsEvent> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
