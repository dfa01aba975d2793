#pragma once
// Local notifications as the game uses them: register a channel, cancel the
// notifications on display, schedule one with or without an explicit
// identifier, cancel one. The service behind it is settable; without one the
// calls do nothing. DeliverDue, called by the frame loop, shows the due ones
// of a desktop schedule: an info line per notification and the shown handler.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/NotificationBackend.h"

namespace engine {

class Notifications {
public:
    using ShownHandler = std::function<void(const ScheduledNotification&)>;

    static void SetBackend(std::shared_ptr<NotificationBackend> backend);
    static std::shared_ptr<NotificationBackend> Backend();
    // The file schedule in the data folder.
    static void UseDataFolder();

    static void RegisterNotificationChannel(const NotificationChannel& channel);
    static void CancelAllDisplayedNotifications();
    // Returns the identifier given to the notification (0 without a back end).
    static int SendNotification(const Notification& notification, const std::string& channel);
    static void SendNotificationWithExplicitId(const Notification& notification, const std::string& channel, int id);
    static void CancelNotification(int id);

    // Shows what is due on the wall clock; returns what was shown.
    static std::vector<ScheduledNotification> DeliverDue();
    static void SetShownHandler(ShownHandler handler);
    // "Notification shown: <title> - <text>"
    static std::string ShownLine(const ScheduledNotification& shown);
};

}  // namespace engine
