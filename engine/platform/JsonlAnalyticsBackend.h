#pragma once
// Appends one JSON object per event to a file, one line each:
// {"time":"2026-12-23T00:00:00Z","event":"progression","status":"start","progression":"0"}
// {"time":…,"event":"ad","action":"reward-received","adType":"rewarded-video","sdkName":…,"placement":…}
// A file that cannot be written is reported once per failure streak; the game goes on.
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/platform/AnalyticsBackend.h"

namespace engine {

class JsonlAnalyticsBackend final : public AnalyticsBackend {
public:
    explicit JsonlAnalyticsBackend(std::filesystem::path file);
    void Record(const AnalyticsEvent& event) override;
    const std::filesystem::path& File() const { return file_; }

    static std::string Line(const AnalyticsEvent& event);

private:
    std::filesystem::path file_;
    std::mutex mutex_;
    bool failing_ = false;
};

}  // namespace engine
