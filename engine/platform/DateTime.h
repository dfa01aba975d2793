#pragma once
// A calendar date and time: 100-nanosecond ticks since 0001-01-01 00:00 plus a
// kind (unspecified, UTC or local). The 64-bit binary form and the comparison
// rules are the reference runtime's, because due times are saved in that form
// and must read back the same:
// - ToBinary of a UTC value is ticks | bit 62, of an unspecified value the bare
//   ticks, of a local value the instant's UTC ticks | bit 63 (so its decimal
//   text is negative); FromBinary of a local value converts to the local time
//   zone in force now.
// - Comparisons and subtraction look at the ticks only, never at the kind.
// The zero value (ticks 0, unspecified) writes as "0" and means "never set".
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

    constexpr DateTime() = default;
    // Throws std::out_of_range when ticks is outside 0..MaxTicks.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for an invalid calendar date or time of day.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);

    // The wall clock (engine::WallClock): local time and UTC.
    static DateTime Now();
    static DateTime UtcNow();

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int64_t TicksOfSecond() const { return ticks_ % TicksPerSecond; }

    int64_t ToBinary() const;
    static DateTime FromBinary(int64_t data);  // throws std::out_of_range
    // The decimal text of ToBinary and its reverse ("0" is the zero value).
    std::string ToBinaryText() const;
    static DateTime FromBinaryText(std::string_view text);  // throws std::invalid_argument naming the text

    // Unspecified values count as local for ToUniversalTime and as UTC for
    // ToLocalTime, as the reference runtime does.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // The local zone's offset from UTC at this value, in seconds (0 for UTC).
    int64_t UtcOffsetSeconds() const;

    // Arithmetic keeps the kind and rounds to whole ticks; throws
    // std::out_of_range when the result leaves the calendar.
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;

    // a - b in seconds (ticks only, kinds ignored).
    friend double operator-(const DateTime& a, const DateTime& b) {
        return static_cast<double>(a.ticks_ - b.ticks_) / static_cast<double>(TicksPerSecond);
    }
    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

    // "2026-12-23T00:00:00Z" (UTC), "2026-12-23T01:00:00+01:00" (local) or
    // "2026-12-23T00:00:00" (unspecified); a fraction of a second is written
    // with up to seven digits when it is not zero.
    std::string ToIso8601() const;
    // Reads "YYYY-MM-DD[THH:MM[:SS[.fffffff]]][Z|+HH:MM|-HH:MM|+HHMM]" (a space
    // may stand for the T). "Z" or an offset give a UTC value of that instant;
    // without a zone the text is a local time.
    static std::optional<DateTime> TryParseIso8601(std::string_view text, std::string* error = nullptr);
    static DateTime ParseIso8601(std::string_view text);  // throws std::invalid_argument

    // Re-reads the TZ variable (after a test or the driver changed it).
    static void ReloadTimeZone();

private:
    DateTime(int64_t ticks, DateTimeKind kind, bool ambiguousDst);

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    // A local time in the repeated hour when clocks go back: true for the
    // first (daylight-saving) pass, so converting back picks the right instant.
    bool ambiguousDst_ = false;
};

}  // namespace engine
