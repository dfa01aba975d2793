#pragma once
// Local notification records: a channel, a notification, and a notification
// as scheduled (with its identifier and channel).
#include <string>

#include "engine/platform/DateTime.h"

namespace engine {

// The phone's importance levels of a channel.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct Notification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    DateTime fireTime;  // local or UTC; an unspecified value counts as local
    std::string customData;
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    Notification notification;
};

}  // namespace engine
