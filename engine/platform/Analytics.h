#pragma once
// The analytics client the game talks to: initialise, progression events and
// advertisement events. Events go to a settable back end: a JSON-lines file in
// the data folder on desktop and headless runs, a recorder in tests; without
// one they go nowhere. As with the phone client, events sent before
// Initialize are dropped (with a warning).
#include <memory>
#include <string>

#include "engine/platform/AnalyticsBackend.h"

namespace engine {

class Analytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    static void SetBackend(std::shared_ptr<AnalyticsBackend> backend);
    static std::shared_ptr<AnalyticsBackend> Backend();
    // Sends events to FileName in the data folder.
    static void UseDataFolder();

    static void Initialize();
    static bool IsInitialized();
    static void NewProgressionEvent(ProgressionStatus status, const std::string& progression);
    static void NewAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement);

    // Back to no back end and not initialised (tests).
    static void Reset();
};

}  // namespace engine
