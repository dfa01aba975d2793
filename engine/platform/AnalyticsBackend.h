#pragma once
#include "engine/platform/AnalyticsEvent.h"

namespace engine {

// Where analytics events go. Record may be called from any thread.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void Record(const AnalyticsEvent& event) = 0;
};

}  // namespace engine
