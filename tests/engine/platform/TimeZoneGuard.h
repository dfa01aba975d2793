#pragma once
// Sets the process's local time zone (TZ) for one test and restores it after.
// POSIX zone strings are used so the tests need no zone database.
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/DateTime.h"

namespace testing_platform {

// Central European time: +1, +2 from the last Sunday of March 02:00 to the
// last Sunday of October 03:00.
inline constexpr const char* Berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// US Eastern time: -5, -4 from the second Sunday of March to the first of November.
inline constexpr const char* NewYork = "EST5EDT,M3.2.0,M11.1.0";

class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        Set(zone);
    }
    ~TimeZoneGuard() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        engine::DateTime::ReloadTimeZone();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

    static void Set(const char* zone) {
        setenv("TZ", zone, 1);
        engine::DateTime::ReloadTimeZone();
    }

private:
    std::optional<std::string> old_;
};

}  // namespace testing_platform
