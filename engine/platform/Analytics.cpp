/*
 * Turns each call into an AnalyticsEvent and passes it through Send, which checks the initialised
 * flag, stamps the time and hands the event to the current back end. The back end and the flag
 * live in one process-wide state behind a mutex. Initialize has to come before other events, while
 * the back end may be set before or after it.
 */
#include "engine/platform/Analytics.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/JsonlAnalyticsBackend.h"
#include "engine/platform/WallClock.h"

namespace engine {
namespace {

struct AnalyticsState {
    std::mutex mutex;
    std::shared_ptr<AnalyticsBackend> backend;
    bool initialized = false;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

// An Initialise event opens the gate for the events after it, even when there is no back end to
// record it.
void Send(AnalyticsEvent event) {
    auto& s = State();
    std::shared_ptr<AnalyticsBackend> backend;
    {
        std::lock_guard lock(s.mutex);
        if (event.kind == AnalyticsEvent::Kind::Initialise) {
            s.initialized = true;
        } else if (!s.initialized) {
            Log::Warning(std::string("Analytics event before initialise dropped: ") + AnalyticsEvent::Name(event.kind));
            return;
        }
        // Copying the pointer keeps the back end alive through Record if another thread replaces
        // it, and lets Record run without the lock held.
        backend = s.backend;
    }
    event.time = WallClock::UtcNow();
    if (backend) backend->Record(event);
}

}  // namespace

void Analytics::SetBackend(std::shared_ptr<AnalyticsBackend> backend) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.backend = std::move(backend);
}

std::shared_ptr<AnalyticsBackend> Analytics::Backend() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.backend;
}

void Analytics::UseDataFolder() {
    // Ensure throws when the folder can't be created, which leaves the earlier back end in place.
    DataFolder::Ensure();
    SetBackend(std::make_shared<JsonlAnalyticsBackend>(DataFolder::File(FileName)));
}

void Analytics::Initialize() { Send(AnalyticsEvent{}); }

bool Analytics::IsInitialized() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.initialized;
}

void Analytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Progression;
    e.status = status;
    e.progression = progression;
    Send(std::move(e));
}

void Analytics::NewAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Ad;
    e.action = action;
    e.adType = type;
    e.sdkName = sdkName;
    e.placement = placement;
    Send(std::move(e));
}

void Analytics::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.backend.reset();
    s.initialized = false;
}

}  // namespace engine
