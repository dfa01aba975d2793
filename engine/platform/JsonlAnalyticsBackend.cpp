/*
 * Turns an event into a line of JSON and appends it to the file, opening and closing the file for
 * each event, so one that was deleted in between is created again. A mutex covers the write and
 * the failure flag, while the line is built before it is taken.
 */
#include "engine/platform/JsonlAnalyticsBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {

JsonlAnalyticsBackend::JsonlAnalyticsBackend(std::filesystem::path file) : file_(std::move(file)) {}

std::string JsonlAnalyticsBackend::Line(const AnalyticsEvent& event) {
    nlohmann::ordered_json j;
    j["time"] = event.time.ToIso8601();
    j["event"] = AnalyticsEvent::Name(event.kind);
    if (event.kind == AnalyticsEvent::Kind::Progression) {
        j["status"] = AnalyticsEvent::Name(event.status);
        j["progression"] = event.progression;
    } else if (event.kind == AnalyticsEvent::Kind::Ad) {
        j["action"] = AnalyticsEvent::Name(event.action);
        j["adType"] = AnalyticsEvent::Name(event.adType);
        j["sdkName"] = event.sdkName;
        j["placement"] = event.placement;
    }
    // The -1 keeps the object on one line, as line breaks inside strings are escaped. Invalid
    // UTF-8 is replaced, where the default handler would throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void JsonlAnalyticsBackend::Record(const AnalyticsEvent& event) {
    const std::string line = Line(event);
    std::lock_guard lock(mutex_);
    // One write of the whole line in append mode, so lines never interleave
    // and a crash loses at most the line being written.
    int err = 0;
    int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        err = errno;
    } else {
        ssize_t n = ::write(fd, line.data(), line.size());
        // A short write sets no errno, so it is reported as EIO.
        if (n != static_cast<ssize_t>(line.size())) err = n < 0 ? errno : EIO;
        if (::close(fd) != 0 && !err) err = errno;
    }
    if (err) {
        // Failures in a row log once and a success rearms the message: fail, fail, success, fail
        // logs twice.
        if (!failing_) {
            Log::Error("Analytics event not written to " + file_.string() + ": " +
                       std::generic_category().message(err));
        }
        failing_ = true;
    } else {
        failing_ = false;
    }
}

}  // namespace engine
