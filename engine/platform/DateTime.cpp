/*
 * Converts between tick counts, calendar fields, the saved 64-bit form and ISO text, and between
 * UTC and the local zone. Calendar fields come from day numbers relative to 1970, shifted by
 * DayZero to count from year 1. Zone work rests on ZoneAt, which gives the offset at a UTC
 * instant; MapLocal and OffsetForLocal run that lookup backwards for wall times. The public
 * constructor and the factories end in one private constructor that checks the range. The C
 * library's zone state is shared by all threads and guarded by tzMutex.
 */
#include "engine/platform/DateTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/platform/WallClock.h"

namespace engine {
namespace {

constexpr uint64_t LocalMask = 0x8000000000000000ULL;
constexpr uint64_t KindUtcBit = 0x4000000000000000ULL;
constexpr uint64_t TicksMask = 0x3FFFFFFFFFFFFFFFULL;
// Two to the 62nd, one above the largest value TicksMask can hold; negative UTC ticks are stored
// wrapped around it.
constexpr int64_t TicksCeiling = 0x4000000000000000LL;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's method).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the very end.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The month term gives the days before a month counted from March: March 0, April (153 + 2) /
    // 5 = 31, May 61.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil, using the same March-based years and 400-year eras.
constexpr Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far before dividing by 365. On the last day of an era,
    // 146096 - 100 + 4 - 1 = 145999 still gives year 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Undoes the month term above: day 31 gives (155 + 2) / 153 = 1, which is April, and then day
    // 31 - 31 + 1 = 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), m, d};
}

constexpr int64_t DayZero = DaysFromCivil(1, 1, 1);  // 0001-01-01 relative to 1970

// Rounds towards minus infinity, where plain division rounds towards zero: -1 over 10 gives -1, so
// instants before 1970 fall in the right second.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::once_flag tzOnce;
std::mutex tzMutex;  // tzset and localtime_r share the C library's zone state

void EnsureZoneLoaded() {
    // localtime_r need not read TZ by itself, so the zone is loaded once before the first lookup.
    std::call_once(tzOnce, [] { tzset(); });
}

struct ZoneInfo {
    int64_t offset;  // seconds east of UTC
    bool dst;
};

// The local zone's offset at a UTC instant given as seconds since 1970.
ZoneInfo ZoneAt(int64_t unixSeconds) {
    EnsureZoneLoaded();
    time_t t = static_cast<time_t>(unixSeconds);
    std::tm tm{};
    std::lock_guard lock(tzMutex);
    // An instant the C library cannot convert is treated as UTC.
    if (!localtime_r(&t, &tm)) return {0, false};
    return {static_cast<int64_t>(tm.tm_gmtoff), tm.tm_isdst > 0};
}

int64_t UnixSecondsOfTicks(int64_t ticks) { return FloorDiv(ticks - DateTime::UnixEpochTicks, DateTime::TicksPerSecond); }

struct LocalMapping {
    std::vector<ZoneInfo> valid;  // offsets under which this local time exists
    std::vector<ZoneInfo> near;   // every offset in force within a day of it
};

// Which offsets turn a local wall time (as seconds since 1970) into an instant
// that shows that wall time: one normally, two in the repeated hour when the
// clocks go back, none in the skipped hour when they go forward.
LocalMapping MapLocal(int64_t localSeconds) {
    LocalMapping m;
    // The wall time is probed as if it were UTC, at 14 hours and a day to either side, to collect
    // the offsets before and after a nearby change. Earlier probes come first in near.
    for (int64_t probe : {-86400LL, -50400LL, 0LL, 50400LL, 86400LL}) {
        ZoneInfo z = ZoneAt(localSeconds + probe);
        bool seen = false;
        for (auto& n : m.near) seen = seen || n.offset == z.offset;
        if (!seen) m.near.push_back(z);
    }
    for (auto& z : m.near) {
        // An offset counts only if it is in force at the instant it leads to. Say clocks go from
        // +1 to +2 at 01:00 UTC: 02:30 gives 01:30 UTC with +1, where +2 rules, and 00:30 UTC with
        // +2, where +1 rules, so neither is valid.
        ZoneInfo at = ZoneAt(localSeconds - z.offset);
        if (at.offset == z.offset) m.valid.push_back(at);
    }
    return m;
}

// Offset to subtract from a local wall time to get UTC. An ambiguous time is
// read as standard time unless it is marked as the daylight-saving pass; a
// skipped time uses the standard offset, as the reference runtime does.
int64_t OffsetForLocal(int64_t localTicks, bool ambiguousDst) {
    LocalMapping m = MapLocal(UnixSecondsOfTicks(localTicks));
    if (m.valid.size() == 1) return m.valid[0].offset;
    const auto& pool = m.valid.empty() ? m.near : m.valid;
    for (auto& z : pool) {
        // The daylight-saving mark counts only for a repeated hour. In a skipped hour the standard
        // offset is wanted, so 02:30 between +1 and +2 becomes 01:30 UTC.
        if (z.dst == (ambiguousDst && !m.valid.empty())) return z.offset;
    }
    // No daylight-saving distinction (a plain change of the zone's offset):
    // take the earlier instant.
    int64_t best = pool[0].offset;
    for (auto& z : pool) best = std::max(best, z.offset);
    return best;
}

DateTime Checked(int64_t ticks, DateTimeKind kind) { return DateTime(ticks, kind); }

std::string TwoDigits(int v) { return fmt::format("{:02}", v); }

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : DateTime(ticks, kind, false) {}

// The mark is dropped for kinds other than Local, as only a wall time can be ambiguous.
DateTime::DateTime(int64_t ticks, DateTimeKind kind, bool ambiguousDst)
    : ticks_(ticks), kind_(kind), ambiguousDst_(ambiguousDst && kind == DateTimeKind::Local) {
    if (ticks < 0 || ticks > MaxTicks) {
        throw std::out_of_range(fmt::format("date ticks {} outside 0..{}", ticks, MaxTicks));
    }
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    // The day has no upper limit here because that depends on the month; the round trip below
    // settles it.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        throw std::out_of_range(
            fmt::format("invalid date {:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second));
    }
    // A day past the end of its month comes back as another date: April 31 returns as May 1, and 1
    // is not 31.
    Civil back = CivilFromDays(DaysFromCivil(year, month, day));
    if (back.day != static_cast<unsigned>(day)) {
        throw std::out_of_range(fmt::format("invalid date {:04}-{:02}-{:02}", year, month, day));
    }
    int64_t days = DaysFromCivil(year, month, day) - DayZero;
    return DateTime(days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond, kind);
}

DateTime DateTime::UtcNow() { return DateTime(WallClock::UtcTicks(), DateTimeKind::Utc); }
DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

int DateTime::Year() const { return CivilFromDays(ticks_ / TicksPerDay + DayZero).year; }
int DateTime::Month() const { return static_cast<int>(CivilFromDays(ticks_ / TicksPerDay + DayZero).month); }
int DateTime::Day() const { return static_cast<int>(CivilFromDays(ticks_ / TicksPerDay + DayZero).day); }
int DateTime::Hour() const { return static_cast<int>(ticks_ % TicksPerDay / TicksPerHour); }
int DateTime::Minute() const { return static_cast<int>(ticks_ % TicksPerHour / TicksPerMinute); }
int DateTime::Second() const { return static_cast<int>(ticks_ % TicksPerMinute / TicksPerSecond); }

int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Unspecified: return ticks_;
        case DateTimeKind::Utc: return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | KindUtcBit);
        case DateTimeKind::Local: break;
    }
    int64_t utc = ticks_ - OffsetForLocal(ticks_, ambiguousDst_) * TicksPerSecond;
    // 00:30 on the first day at +1 is minus 30 minutes in UTC. Adding the ceiling keeps the two
    // top bits free for the kind.
    if (utc < 0) utc += TicksCeiling;  // near year 1 east of Greenwich
    return static_cast<int64_t>(static_cast<uint64_t>(utc) | LocalMask);
}

DateTime DateTime::FromBinary(int64_t data) {
    const uint64_t bits = static_cast<uint64_t>(data);
    if ((bits & LocalMask) == 0) {
        int64_t ticks = static_cast<int64_t>(bits & TicksMask);
        DateTimeKind kind = (bits & KindUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified;
        return DateTime(ticks, kind);
    }
    int64_t utc = static_cast<int64_t>(bits & TicksMask);
    // Undoes the wrap from ToBinary. Real dates end at MaxTicks, far below the last day under the
    // ceiling, so the two ranges cannot meet.
    if (utc > TicksCeiling - TicksPerDay) utc -= TicksCeiling;
    // The clamped value serves only the zone lookup; the local time is worked out from the
    // unclamped one.
    int64_t clamped = std::clamp<int64_t>(utc, 0, MaxTicks);
    ZoneInfo zone = ZoneAt(UnixSecondsOfTicks(clamped));
    int64_t local = utc + zone.offset * TicksPerSecond;
    // West of Greenwich the first hours of the calendar would turn negative, so they move forward
    // by a day and stay on day one.
    if (local < 0) local += TicksPerDay;
    if (local < 0 || local > MaxTicks) {
        throw std::out_of_range(fmt::format("binary date {} is outside the calendar in local time", data));
    }
    // The instant tells which pass of a repeated hour this is. The mark keeps that, so ToBinary
    // returns to the same instant.
    bool ambiguous = zone.dst && MapLocal(UnixSecondsOfTicks(local)).valid.size() > 1;
    return DateTime(local, DateTimeKind::Local, ambiguous);
}

std::string DateTime::ToBinaryText() const { return std::to_string(ToBinary()); }

DateTime DateTime::FromBinaryText(std::string_view text) {
    std::string s(text);
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    // from_chars takes a minus sign but no plus sign or leading space, and stops at the first
    // other character, so the end must be checked too.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        throw std::invalid_argument(fmt::format("\"{}\" is not a binary date (a signed 64-bit decimal number)", s));
    }
    try {
        return FromBinary(value);
    } catch (const std::out_of_range& e) {
        throw std::invalid_argument(fmt::format("\"{}\": {}", s, e.what()));
    }
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // Close to either end of the calendar the result is clamped rather than refused, unlike
    // ToBinary, which wraps.
    int64_t utc = ticks_ - OffsetForLocal(ticks_, ambiguousDst_) * TicksPerSecond;
    return DateTime(std::clamp<int64_t>(utc, 0, MaxTicks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    ZoneInfo zone = ZoneAt(UnixSecondsOfTicks(ticks_));
    int64_t local = std::clamp<int64_t>(ticks_ + zone.offset * TicksPerSecond, 0, MaxTicks);
    bool ambiguous = zone.dst && MapLocal(UnixSecondsOfTicks(local)).valid.size() > 1;
    return DateTime(local, DateTimeKind::Local, ambiguous);
}

int64_t DateTime::UtcOffsetSeconds() const {
    switch (kind_) {
        case DateTimeKind::Utc: return 0;
        case DateTimeKind::Local: return OffsetForLocal(ticks_, ambiguousDst_);
        case DateTimeKind::Unspecified: break;
    }
    // Unspecified ticks are looked up as UTC, matching ToLocalTime rather than ToUniversalTime.
    return ZoneAt(UnixSecondsOfTicks(ticks_)).offset;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    if ((ticks > 0 && ticks_ > MaxTicks - ticks) || (ticks < 0 && ticks_ < -ticks)) {
        throw std::out_of_range(fmt::format("adding {} ticks to {} leaves the calendar", ticks, ticks_));
    }
    // A local value moves by wall-clock ticks, not elapsed time across a zone change. The mark
    // goes along but has effect only if the result is itself ambiguous.
    return DateTime(ticks_ + ticks, kind_, ambiguousDst_);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
    double ticks = std::round(milliseconds * static_cast<double>(TicksPerMillisecond));
    // Casting NaN, infinity or a too large double to an integer is undefined, so these are refused
    // before the cast.
    if (!std::isfinite(ticks) || std::fabs(ticks) > static_cast<double>(MaxTicks)) {
        throw std::out_of_range(fmt::format("adding {} ms leaves the calendar", milliseconds));
    }
    return AddTicks(static_cast<int64_t>(ticks));
}

DateTime DateTime::AddSeconds(double seconds) const { return AddMilliseconds(seconds * 1000.0); }
DateTime DateTime::AddMinutes(double minutes) const { return AddMilliseconds(minutes * 60'000.0); }
DateTime DateTime::AddHours(double hours) const { return AddMilliseconds(hours * 3'600'000.0); }

std::string DateTime::ToIso8601() const {
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", Year(), Month(), Day(), Hour(), Minute(), Second());
    if (int64_t frac = TicksOfSecond()) {
        // Seven digits keep the leading zeros: 5,000,000 ticks become 5000000 and then .5. The
        // trimming stops because frac is not zero.
        std::string digits = fmt::format("{:07}", frac);
        while (digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    if (kind_ == DateTimeKind::Utc) {
        out += "Z";
    } else if (kind_ == DateTimeKind::Local) {
        int64_t off = UtcOffsetSeconds();
        char sign = off < 0 ? '-' : '+';
        off = off < 0 ? -off : off;
        // 19800 seconds give 5 hours and 330 % 60 = 30 minutes, so +05:30; odd seconds of an
        // offset are left out.
        out += sign + TwoDigits(static_cast<int>(off / 3600)) + ":" + TwoDigits(static_cast<int>(off / 60 % 60));
    }
    return out;
}

std::optional<DateTime> DateTime::TryParseIso8601(std::string_view text, std::string* error) {
    size_t pos = 0;
    auto fail = [&](const std::string& what) -> std::optional<DateTime> {
        if (error) *error = fmt::format("\"{}\" is not an ISO-8601 date: {} at character {}", text, what, pos + 1);
        return std::nullopt;
    };
    // Reads exactly the given count of digits. On failure pos and out keep their values, so the
    // error points to where the number should start.
    auto number = [&](int digits, int& out) {
        if (pos + digits > text.size()) return false;
        int v = 0;
        for (int i = 0; i < digits; ++i) {
            char c = text[pos + i];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        pos += digits;
        return true;
    };
    auto expect = [&](char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };

    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!number(4, year)) return fail("expected a four-digit year");
    if (!expect('-') || !number(2, month)) return fail("expected -MM");
    if (!expect('-') || !number(2, day)) return fail("expected -DD");
    int64_t fraction = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == 't' || text[pos] == ' ')) {
        ++pos;
        if (!number(2, hour)) return fail("expected HH");
        if (!expect(':') || !number(2, minute)) return fail("expected :MM");
        // Seconds are optional, and a fraction is looked for only after them.
        if (expect(':')) {
            if (!number(2, second)) return fail("expected SS");
            if (expect('.') || expect(',')) {
                int digits = 0;
                while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    // Digits after the seventh are read but cut off, not rounded, since a tick is
                    // the smallest unit.
                    if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
                    ++digits;
                    ++pos;
                }
                if (digits == 0) return fail("expected digits after the decimal point");
                // Scales a short fraction up to ticks: .25 reads as 25 and is multiplied by ten
                // five times, giving 2,500,000.
                for (int i = digits; i < 7; ++i) fraction *= 10;
            }
        }
    }
    std::optional<int64_t> offsetSeconds;
    if (pos < text.size()) {
        char c = text[pos];
        if (c == 'Z' || c == 'z') {
            ++pos;
            offsetSeconds = 0;
        } else if (c == '+' || c == '-') {
            ++pos;
            int oh = 0, om = 0;
            if (!number(2, oh)) return fail("expected the offset's hours");
            // The result is ignored because the colon is optional: +01:00 and +0100 both pass,
            // while +01 alone fails for lack of minutes.
            expect(':');
            if (!number(2, om)) return fail("expected the offset's minutes");
            if (oh > 14 || om > 59) return fail("offset out of range");
            offsetSeconds = (c == '-' ? -1 : 1) * (oh * 3600 + om * 60);
        }
    }
    if (pos != text.size()) return fail("unexpected text");
    DateTime civil;
    try {
        civil = FromCivil(year, month, day, hour, minute, second).AddTicks(fraction);
    } catch (const std::out_of_range& e) {
        // Here the whole date is at fault, not the last character read, so the message points to
        // the start.
        pos = 0;
        return fail(e.what());
    }
    // Without a zone the fields are kept as the local wall time, with no conversion and no
    // daylight-saving mark.
    if (!offsetSeconds) return DateTime(civil.Ticks(), DateTimeKind::Local);
    // A positive offset is ahead of UTC and is subtracted: 01:00+01:00 becomes 00:00Z.
    int64_t utc = civil.Ticks() - *offsetSeconds * TicksPerSecond;
    // Tested here so that the caller gets an error text instead of the constructor's exception.
    if (utc < 0 || utc > MaxTicks) {
        pos = 0;
        return fail("the instant is outside the calendar");
    }
    return Checked(utc, DateTimeKind::Utc);
}

DateTime DateTime::ParseIso8601(std::string_view text) {
    std::string error;
    auto parsed = TryParseIso8601(text, &error);
    if (!parsed) throw std::invalid_argument(error);
    return *parsed;
}

void DateTime::ReloadTimeZone() {
    // Using up the one-time load first means that no later first lookup runs tzset outside the
    // lock.
    EnsureZoneLoaded();
    std::lock_guard lock(tzMutex);
    tzset();
}

}  // namespace engine
