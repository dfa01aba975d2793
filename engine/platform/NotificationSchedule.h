#pragma once
// The desktop and headless notification service: a schedule kept in memory
// (tests) or in a JSON file in the data folder, so that what the game
// scheduled before it quit is shown on a later run once it is due. Due
// notifications are handed out by DeliverDue, which the frame loop calls
// through Notifications::DeliverDue. A notification on a channel that was never
// registered is dropped when due, as the phone drops it.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/platform/NotificationBackend.h"

namespace engine {

class NotificationSchedule final : public NotificationBackend {
public:
    static constexpr const char* FileName = "notifications.json";

    struct Contents {
        std::vector<NotificationChannel> channels;
        std::vector<ScheduledNotification> scheduled;  // earliest first
        std::vector<int> displayed;
        int nextId = 1;
    };

    NotificationSchedule() = default;  // in memory only
    // Loads the file if it exists. One that cannot be read is reported with an
    // error line naming it, moved aside and replaced by an empty schedule.
    static std::unique_ptr<NotificationSchedule> OpenFile(const std::filesystem::path& file);
    // For tools: reads without changing anything; throws std::runtime_error
    // naming the file. A missing file is an empty schedule.
    static Contents ReadFile(const std::filesystem::path& file);

    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAllDisplayed() override;
    int Schedule(const Notification& notification, const std::string& channel) override;
    void ScheduleWithId(const Notification& notification, const std::string& channel, int id) override;
    void Cancel(int id) override;
    std::vector<ScheduledNotification> DeliverDue(DateTime now) override;

    Contents Snapshot() const;
    int CancelAllDisplayedCalls() const;

private:
    void InsertLocked(ScheduledNotification entry);
    void RemoveLocked(int id);
    void WriteLocked();

    mutable std::mutex mutex_;
    Contents contents_;
    std::optional<std::filesystem::path> file_;
    int cancelAllCalls_ = 0;
};

}  // namespace engine
