#pragma once
#include <string>
#include <vector>

#include "engine/platform/Notification.h"

namespace engine {

// The local notification service of the platform.
class NotificationBackend {
public:
    virtual ~NotificationBackend() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllDisplayed() = 0;
    // Schedules under a new identifier and returns it.
    virtual int Schedule(const Notification& notification, const std::string& channel) = 0;
    // Schedules under `id`, replacing a scheduled or shown notification with that id.
    virtual void ScheduleWithId(const Notification& notification, const std::string& channel, int id) = 0;
    // Removes the scheduled or shown notification with that id, if any.
    virtual void Cancel(int id) = 0;
    // Takes the notifications due at `now` off the schedule and returns those
    // to show, earliest first. A phone shows them by itself and returns none.
    virtual std::vector<ScheduledNotification> DeliverDue(DateTime now) = 0;
};

}  // namespace engine
