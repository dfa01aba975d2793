/*
 * Forwards notification calls to the installed back end and, on DeliverDue, logs what was due and
 * passes it to the shown handler. Back end and handler sit in one mutex-guarded state; a call
 * copies what it needs under the lock, then works without it. A call in progress therefore keeps
 * its back end alive even if SetBackend swaps it meanwhile.
 */
#include "engine/platform/Notifications.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/NotificationSchedule.h"
#include "engine/platform/WallClock.h"

namespace engine {
namespace {

struct NotificationState {
    std::mutex mutex;
    std::shared_ptr<NotificationBackend> backend;
    Notifications::ShownHandler shown;
};

// Built on first use, so a call made during static initialisation already finds it.
NotificationState& State() {
    static NotificationState state;
    return state;
}

}  // namespace

void Notifications::SetBackend(std::shared_ptr<NotificationBackend> backend) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.backend = std::move(backend);
}

std::shared_ptr<NotificationBackend> Notifications::Backend() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.backend;
}

void Notifications::UseDataFolder() {
    DataFolder::Ensure();
    SetBackend(std::shared_ptr<NotificationBackend>(
        NotificationSchedule::OpenFile(DataFolder::File(NotificationSchedule::FileName))));
}

void Notifications::RegisterNotificationChannel(const NotificationChannel& channel) {
    if (auto b = Backend()) b->RegisterChannel(channel);
}

void Notifications::CancelAllDisplayedNotifications() {
    if (auto b = Backend()) b->CancelAllDisplayed();
}

int Notifications::SendNotification(const Notification& notification, const std::string& channel) {
    auto b = Backend();
    return b ? b->Schedule(notification, channel) : 0;
}

void Notifications::SendNotificationWithExplicitId(const Notification& notification, const std::string& channel, int id) {
    if (auto b = Backend()) b->ScheduleWithId(notification, channel, id);
}

void Notifications::CancelNotification(int id) {
    if (auto b = Backend()) b->Cancel(id);
}

std::string Notifications::ShownLine(const ScheduledNotification& shown) {
    return "Notification shown: " + shown.notification.title + " - " + shown.notification.text;
}

std::vector<ScheduledNotification> Notifications::DeliverDue() {
    auto b = Backend();
    if (!b) return {};
    auto shown = b->DeliverDue(WallClock::UtcNow());
    ShownHandler handler;
    {
        // Copied out and later called unlocked, so a handler may itself call SetShownHandler or
        // schedule another notification without deadlocking on this mutex. A handler set from
        // inside the loop takes effect at the next DeliverDue.
        auto& s = State();
        std::lock_guard lock(s.mutex);
        handler = s.shown;
    }
    for (const auto& n : shown) {
        Log::Info(ShownLine(n));
        if (handler) handler(n);
    }
    return shown;
}

void Notifications::SetShownHandler(ShownHandler handler) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.shown = std::move(handler);
}

}  // namespace engine
