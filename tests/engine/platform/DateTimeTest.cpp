/*
 * Checks a date value made of 100-nanosecond ticks counted from year 1 and a kind: UTC, local or
 * unspecified. The tests take it through calendar fields, a 64-bit binary form, ISO 8601 text and
 * time zones, and compare with worked-out values. Local values depend on the zone in force, so
 * tests that use them set one with a guard before making any. Both yearly clock changes get
 * special care, because there a local time alone may match two instants or none.
 */
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include "engine/platform/FakeWallClock.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/TimeZoneGuard.h"

using engine::DateTime;
using engine::DateTimeKind;
using testing_platform::TimeZoneGuard;

namespace {

// Ticks of 2026-12-23T00:00:00 worked out from the definition: 739,607 days
// from 0001-01-01 (2025 years of 365 days, 491 leap days, 356 days into 2026)
// times 864,000,000,000 ticks a day.
constexpr int64_t Dec23Ticks = 639'335'808'000'000'000;
// Marks UTC in the binary form. Ticks fill the low 62 bits and the two bits above them hold the
// kind.
constexpr int64_t Bit62 = 0x4000000000000000LL;

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::FromCivil(y, mo, d, h, mi, s, DateTimeKind::Utc);
}
DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime::FromCivil(y, mo, d, h, mi, s, DateTimeKind::Local);
}

TEST(DateTime, CivilDatesHaveTheTicksOfTheDefinition) {
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1).Ticks(), 0);
    EXPECT_EQ(DateTime::FromCivil(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 23).Ticks(), Dec23Ticks);
    // 2024 is a leap year, so the day after 29 February is 1 March.
    EXPECT_EQ(DateTime::FromCivil(2024, 2, 29).AddTicks(DateTime::TicksPerDay).Month(), 3);
    // A second has 10,000,000 ticks, so this is the last tick before year 10000.
    EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59).AddTicks(9'999'999).Ticks(), DateTime::MaxTicks);

    DateTime t = DateTime::FromCivil(2026, 7, 4, 13, 45, 30);
    EXPECT_EQ(t.Year(), 2026);
    EXPECT_EQ(t.Month(), 7);
    EXPECT_EQ(t.Day(), 4);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 45);
    EXPECT_EQ(t.Second(), 30);
}

TEST(DateTime, InvalidCalendarValuesAreRejected) {
    EXPECT_THROW(DateTime::FromCivil(2026, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime::FromCivil(2026, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime::FromCivil(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime::FromCivil(2026, 1, 1, 24), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    EXPECT_THROW(DateTime(DateTime::MaxTicks + 1), std::out_of_range);
}

TEST(DateTime, BinaryFormOfUtcAndUnspecifiedValues) {
    // Berlin is one hour ahead of UTC in December, so a wrong zone shift of either kind would show
    // in the numbers.
    TimeZoneGuard zone(testing_platform::Berlin);
    EXPECT_EQ(Utc(2026, 12, 23).ToBinary(), Dec23Ticks | Bit62);
    // 639,335,808,000,000,000 ticks plus 2^62, which is 4,611,686,018,427,387,904.
    EXPECT_EQ(Utc(2026, 12, 23).ToBinary(), 5'251'021'826'427'387'904);
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 23).ToBinary(), Dec23Ticks);

    DateTime u = DateTime::FromBinary(5'251'021'826'427'387'904);
    EXPECT_EQ(u.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(u.Ticks(), Dec23Ticks);
    EXPECT_EQ(DateTime::FromBinary(Dec23Ticks).Kind(), DateTimeKind::Unspecified);
}

TEST(DateTime, LocalValuesAreStoredAsUtcTicksWithBit63) {
    TimeZoneGuard zone(testing_platform::Berlin);
    // 01:00 in Berlin in winter is 00:00 UTC.
    DateTime local = Local(2026, 12, 23, 1);
    // Bit 63 is the sign bit, so the value is put together as unsigned and then cast. Stored local
    // values therefore come out negative.
    EXPECT_EQ(local.ToBinary(), static_cast<int64_t>(static_cast<uint64_t>(Dec23Ticks) | 0x8000000000000000ULL));
    EXPECT_EQ(local.ToBinary(), -8'584'036'228'854'775'808);
    EXPECT_EQ(local.ToBinaryText(), "-8584036228854775808");

    DateTime back = DateTime::FromBinary(-8'584'036'228'854'775'808);
    EXPECT_EQ(back.Kind(), DateTimeKind::Local);
    EXPECT_EQ(back.Ticks(), local.Ticks());
    EXPECT_EQ(back.ToIso8601(), "2026-12-23T01:00:00+01:00");
}

TEST(DateTime, LocalBinaryReadsBackInTheZoneInForceWhenRead) {
    int64_t stored = 0;
    {
        // The inner scope ends Berlin's guard before New York's begins, as if the value were saved
        // in one place and read in another.
        TimeZoneGuard zone(testing_platform::Berlin);
        stored = Local(2026, 12, 23, 1).ToBinary();
    }
    TimeZoneGuard zone(testing_platform::NewYork);
    DateTime read = DateTime::FromBinary(stored);
    // The stored instant is midnight UTC, which in New York is 19:00 on the day before.
    EXPECT_EQ(read.ToIso8601(), "2026-12-22T19:00:00-05:00");
    EXPECT_EQ(read.ToUniversalTime().ToIso8601(), "2026-12-23T00:00:00Z");
    EXPECT_EQ(read.ToBinary(), stored);  // the same instant
}

TEST(DateTime, ZeroIsNeverStarted) {
    EXPECT_EQ(DateTime().ToBinaryText(), "0");
    DateTime zero = DateTime::FromBinaryText("0");
    EXPECT_EQ(zero.Ticks(), 0);
    EXPECT_EQ(zero.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(zero, DateTime());
}

TEST(DateTime, BadBinaryTextNamesTheText) {
    // Spaces, stray letters and empty text are refused, not skipped. The twenty nines overflow 64
    // bits, while the last value, 2^62 - 1, fits but lies beyond the largest tick count.
    for (const char* text : {"", "abc", "12x", " 12", "99999999999999999999", "4611686018427387903"}) {
        try {
            DateTime::FromBinaryText(text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const std::invalid_argument& e) {
            // The message must quote the text, even an empty one. Any other exception type would
            // get past this catch and fail the test.
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + text + "\""), std::string::npos) << e.what();
        }
    }
}

// Clocks go back in Berlin on 2026-10-25 at 03:00 CEST (01:00 UTC): local
// 02:00-03:00 happens twice.
TEST(DateTime, RepeatedHourKeepsWhichPassItWas) {
    TimeZoneGuard zone(testing_platform::Berlin);
    struct Case {
        DateTime utc;
        const char* local;
        int64_t binary;  // checked against the reference runtime
    } cases[] = {
        {Utc(2026, 10, 25, 0, 30), "2026-10-25T02:30:00+02:00", -8'584'087'186'854'775'808},
        {Utc(2026, 10, 25, 1, 30), "2026-10-25T02:30:00+01:00", -8'584'087'150'854'775'808},
    };
    for (const auto& c : cases) {
        // Both instants give the same local ticks, so the converted value must also remember which
        // pass it came from. ToBinary needs that to get back to the right UTC ticks, which differ
        // here by one hour, or 36,000,000,000 ticks.
        DateTime local = c.utc.ToLocalTime();
        EXPECT_EQ(local.ToIso8601(), c.local);
        EXPECT_EQ(local.ToBinary(), c.binary);
        DateTime back = DateTime::FromBinary(c.binary);
        EXPECT_EQ(back.ToIso8601(), c.local);
        EXPECT_EQ(back.ToUniversalTime().Ticks(), c.utc.Ticks());
    }
    // A local 02:30 made from the calendar is taken as standard time.
    EXPECT_EQ(Local(2026, 10, 25, 2, 30).ToBinary(), -8'584'087'150'854'775'808);
}

// Clocks go forward in Berlin on 2026-03-29 at 02:00 CET: 02:00-03:00 does not exist.
TEST(DateTime, SkippedHourUsesStandardOffset) {
    TimeZoneGuard zone(testing_platform::Berlin);
    // Taken at +01:00 this is 01:30 UTC. Summer time began at 01:00 UTC, so the same instant reads
    // back as 03:30 at +02:00.
    DateTime skipped = Local(2026, 3, 29, 2, 30);
    EXPECT_EQ(skipped.ToUniversalTime().ToIso8601(), "2026-03-29T01:30:00Z");
    EXPECT_EQ(skipped.ToBinary(), -8'584'268'590'854'775'808);
    EXPECT_EQ(DateTime::FromBinary(skipped.ToBinary()).ToIso8601(), "2026-03-29T03:30:00+02:00");
}

TEST(DateTime, EveryInstantRoundTripsAcrossBothChanges) {
    for (const char* tz : {testing_platform::Berlin, testing_platform::NewYork}) {
        TimeZoneGuard zone(tz);
        // The windows start a day before each change: New York on 8 March and 1 November, Berlin
        // on 29 March and 25 October. Each covers three days in quarter hours, 288 steps, and both
        // zones run through all four.
        for (DateTime start : {Utc(2026, 3, 7), Utc(2026, 3, 28), Utc(2026, 10, 24), Utc(2026, 10, 31)}) {
            for (int step = 0; step < 4 * 24 * 3; ++step) {
                DateTime utc = start.AddMinutes(15.0 * step);
                DateTime local = utc.ToLocalTime();
                DateTime read = DateTime::FromBinary(local.ToBinary());
                ASSERT_EQ(read.Ticks(), local.Ticks()) << tz << " " << utc.ToIso8601();
                // Equal local ticks are not enough in the repeated hour, where two instants share
                // them, so the UTC instant is compared as well.
                ASSERT_EQ(read.ToUniversalTime().Ticks(), utc.Ticks()) << tz << " " << utc.ToIso8601();
                // The mask clears the two kind bits and leaves the UTC ticks.
                ASSERT_EQ(local.ToBinary() & 0x3FFFFFFFFFFFFFFFLL, utc.Ticks()) << tz << " " << utc.ToIso8601();
            }
        }
    }
}

TEST(DateTime, LocalTimesNearYearOneWrapAsTheReferenceDoes) {
    TimeZoneGuard zone(testing_platform::Berlin);
    // 00:30 local at +1 is 23:30 UTC the day before year 1: stored below the
    // 2^62 ceiling.
    DateTime early = Local(1, 1, 1, 0, 30);
    // Thirty minutes are 18,000,000,000 ticks, so the UTC value is that far below zero. It is
    // stored as 2^62 minus that amount with bit 63 set, and reading must turn it back into a
    // negative offset from year 1.
    const int64_t expected =
        static_cast<int64_t>((0x4000000000000000ULL - 30ULL * 60 * 10'000'000) | 0x8000000000000000ULL);
    EXPECT_EQ(early.ToBinary(), expected);
    EXPECT_EQ(DateTime::FromBinary(expected).ToIso8601(), "0001-01-01T00:30:00+01:00");
    // Ticks past the calendar are refused.
    EXPECT_THROW(DateTime::FromBinary(DateTime::MaxTicks + 1), std::out_of_range);
}

TEST(DateTime, ArithmeticAndComparisons) {
    DateTime t = Utc(2026, 12, 23);
    EXPECT_EQ(t.AddSeconds(1800).ToIso8601(), "2026-12-23T00:30:00Z");
    EXPECT_EQ(t.AddMinutes(-90).ToIso8601(), "2026-12-22T22:30:00Z");
    EXPECT_EQ(t.AddMilliseconds(1.5).Ticks() - t.Ticks(), 15'000);
    // 0.16 microseconds is 1.6 ticks, so cutting off the fraction would give 1.
    EXPECT_EQ(t.AddSeconds(0.00000016).Ticks() - t.Ticks(), 2);  // rounds to the nearest tick
    // The difference of two dates is a number of seconds, negative when the left one is earlier.
    EXPECT_DOUBLE_EQ(t.AddMinutes(30) - t, 1800.0);
    EXPECT_DOUBLE_EQ(t - t.AddSeconds(10.25), -10.25);
    EXPECT_EQ(t.AddSeconds(5).Kind(), DateTimeKind::Utc);
    EXPECT_LT(t, t.AddTicks(1));
    EXPECT_GT(t.AddTicks(1), t);
    // Kinds are not compared, only ticks.
    EXPECT_EQ(t, DateTime(t.Ticks(), DateTimeKind::Local));
    EXPECT_THROW(DateTime(DateTime::MaxTicks).AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime(0).AddSeconds(-1), std::out_of_range);
    // So large a double fits no 64-bit integer, so the range has to be checked before the
    // conversion.
    EXPECT_THROW(t.AddSeconds(1e300), std::out_of_range);
}

TEST(DateTime, Iso8601Parsing) {
    TimeZoneGuard zone(testing_platform::Berlin);
    struct Case {
        const char* text;
        DateTimeKind kind;
        const char* written;
    } cases[] = {
        {"2026-12-23T00:00:00Z", DateTimeKind::Utc, "2026-12-23T00:00:00Z"},
        {"2026-12-23T01:00:00+01:00", DateTimeKind::Utc, "2026-12-23T00:00:00Z"},
        {"2026-12-22T19:00-0500", DateTimeKind::Utc, "2026-12-23T00:00:00Z"},
        {"2026-12-23T01:00:00", DateTimeKind::Local, "2026-12-23T01:00:00+01:00"},
        {"2026-07-01 12:00", DateTimeKind::Local, "2026-07-01T12:00:00+02:00"},
        {"2026-12-23", DateTimeKind::Local, "2026-12-23T00:00:00+01:00"},
        {"2026-12-23T00:00:00.1234567Z", DateTimeKind::Utc, "2026-12-23T00:00:00.1234567Z"},
        {"2026-12-23T00:00:00.5Z", DateTimeKind::Utc, "2026-12-23T00:00:00.5Z"},
    };
    // Text with Z or an offset becomes UTC, so 19:00 at -05:00 is written as midnight Z the next
    // day. Text without one is local, and its offset follows the season: +01:00 in December,
    // +02:00 in July. Fractions keep up to seven digits, one per tick, with no padding zeros.
    for (const auto& c : cases) {
        DateTime t = DateTime::ParseIso8601(c.text);
        EXPECT_EQ(t.Kind(), c.kind) << c.text;
        EXPECT_EQ(t.ToIso8601(), c.written) << c.text;
    }
    // An unspecified kind has no known offset, so none is written.
    EXPECT_EQ(DateTime::FromCivil(2026, 12, 23).ToIso8601(), "2026-12-23T00:00:00");
}

TEST(DateTime, Iso8601ErrorsNameTheTextAndPlace) {
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"", "four-digit year"},
        {"26-12-23", "four-digit year"},
        {"2026-12", "-DD"},
        {"2026-12-23T1", "HH"},
        {"2026-12-23T10:00:00.Z", "digits after the decimal point"},
        {"2026-12-23T10:00:00 tomorrow", "unexpected text at character 20"},
        {"2026-02-30", "invalid date"},
        {"2026-12-23T10:00+15:00", "offset out of range"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The Try form reports through an empty result and the error text, where ParseIso8601
        // throws. The message has to quote the whole input as well as say what was wrong.
        EXPECT_FALSE(DateTime::TryParseIso8601(c.text, &error).has_value()) << c.text;
        EXPECT_NE(error.find(std::string("\"") + c.text + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    EXPECT_THROW(DateTime::ParseIso8601("nope"), std::invalid_argument);
}

TEST(DateTime, NowReadsTheWallClock) {
    TimeZoneGuard zone(testing_platform::Berlin);
    // The returned handle moves the fake clock while the test runs, and both Now and UtcNow follow
    // it.
    auto fake = engine::WallClock::UseFake(Utc(2026, 12, 23));
    EXPECT_EQ(DateTime::UtcNow().ToIso8601(), "2026-12-23T00:00:00Z");
    EXPECT_EQ(DateTime::Now().ToIso8601(), "2026-12-23T01:00:00+01:00");
    fake->Advance(90);
    EXPECT_EQ(DateTime::Now().ToIso8601(), "2026-12-23T01:01:30+01:00");
    // The text has no offset and is read as Berlin summer time, so noon there is 10:00 UTC.
    fake->Set(DateTime::ParseIso8601("2026-06-01T12:00:00"));
    EXPECT_EQ(DateTime::UtcNow().ToIso8601(), "2026-06-01T10:00:00Z");
    // The clock is shared by the whole process, so the real one is put back, and the last check
    // shows that it is being read again.
    engine::WallClock::UseReal();
    EXPECT_GT(DateTime::UtcNow().Year(), 2020);
}

}  // namespace
