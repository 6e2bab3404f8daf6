/*
 * Checks how dates turn into 64-bit numbers, text and calendar fields, and back, and how the
 * current zone and clock affect that. The zone and the wall clock are shared by the whole process,
 * so the fixture saves the zone and installs a fake clock before a test, then undoes both
 * afterwards. A typical test picks a zone, sets the clock to a UTC instant, takes the current date
 * and compares its stored form or wall time with known ticks. Order matters: a local date is
 * converted with the zone in force at that moment, so changing the zone between writing and
 * reading is itself a test case.
 */
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeZone.h"

#include <gtest/gtest.h>

namespace mimbelu {
namespace {

constexpr int64_t kHour = DateTime::TicksPerHour;
constexpr int64_t kDay = DateTime::TicksPerDay;
// Bit 62 has two uses here: it marks a UTC date in the binary form, and it is the amount added to
// local dates whose UTC ticks are negative.
constexpr int64_t kCeiling = int64_t{1} << 62;
constexpr uint64_t kLocalBit = uint64_t{1} << 63;

// Text that does not parse records a failure and yields the default date, so the calling test runs
// on with tick 0 instead of reading an empty optional.
DateTime Utc(std::string_view iso) {
  const auto d = DateTime::ParseIso8601(iso);
  EXPECT_TRUE(d.has_value()) << iso;
  return d.value_or(DateTime());
}

// The expected binary form of a local date: its UTC ticks with bit 63 set, which makes the number
// negative. For example 637501932000000000 becomes 637501932000000000 - 2^63 =
// -8585870104854775808.
int64_t LocalBinary(int64_t utcTicks) { return static_cast<int64_t>(static_cast<uint64_t>(utcTicks) | kLocalBit); }

// Each test runs in a zone it chooses and on a clock it sets.
class DateTimeTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Must be read before the test picks its own zone, or there would be nothing to go back to in
    // TearDown.
    savedZone_ = TimeZone::Current();
    WallClock::Set(clock_);
  }
  void TearDown() override {
    // A null clock brings back the machine's real time, so later tests do not inherit the frozen
    // one.
    WallClock::Set(nullptr);
    TimeZone::Set(savedZone_);
  }
  void Zone(std::string_view name) { ASSERT_TRUE(TimeZone::Set(name)) << name; }
  void At(std::string_view iso) { clock_->Set(Utc(iso)); }

  // Built with the fixture, before SetUp hands it to WallClock; tests keep moving the same object
  // through this pointer.
  std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
  std::string savedZone_;
};

// The zones differ in wall time, yet the stored number must be identical, because only the instant
// and the local bit are written.
TEST_F(DateTimeTest, LocalNowIsStoredAsItsUtcTicksWithTheLocalBitInEveryZone) {
  for (const char* zone : {"UTC", "Europe/Madrid", "America/New_York", "Asia/Tokyo", "Australia/Lord_Howe"}) {
    SCOPED_TRACE(zone);
    Zone(zone);
    At("2021-03-01T11:00:00Z");
    const DateTime now = DateTime::Now();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(now.ToUniversalTime().Ticks(), 637501932000000000);
    EXPECT_EQ(now.ToBinaryText(), "-8585870104854775808");
    const auto back = DateTime::FromBinaryText("-8585870104854775808");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Kind(), DateTimeKind::Local);
    // Read back in the zone that wrote it, the wall-clock ticks match too, not just the instant.
    EXPECT_EQ(back->Ticks(), now.Ticks());
  }
}

TEST_F(DateTimeTest, WallClockFieldsFollowTheZone) {
  const struct {
    const char* zone;
    const char* utc;
    int hour;
    const char* iso;
  } cases[] = {
      {"Europe/Madrid", "2021-03-01T11:00:00Z", 12, "2021-03-01T12:00:00+01:00"},
      {"Europe/Madrid", "2021-07-01T11:00:00Z", 13, "2021-07-01T13:00:00+02:00"},
      {"America/New_York", "2021-03-01T11:00:00Z", 6, "2021-03-01T06:00:00-05:00"},
      {"Asia/Kolkata", "2021-03-01T11:00:00Z", 16, "2021-03-01T16:30:00+05:30"},
  };
  // The hour alone would miss a half-hour offset: 11:00 UTC in Kolkata is 16:30, so the ISO text
  // checks the minutes and the offset as well.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iso);
    Zone(c.zone);
    At(c.utc);
    const DateTime now = DateTime::Now();
    EXPECT_EQ(now.Hour(), c.hour);
    EXPECT_EQ(now.ToIso8601(), c.iso);
  }
}

TEST_F(DateTimeTest, MovingZoneBetweenSaveAndReadKeepsTheInstant) {
  Zone("Europe/Madrid");
  At("2021-03-01T11:00:00Z");
  const std::string stored = DateTime::Now().ToBinaryText();
  Zone("Asia/Tokyo");
  clock_->AdvanceSeconds(2 * 3600);
  const auto read = DateTime::FromBinaryText(stored);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Hour(), 20);  // 11:00 UTC in Tokyo
  EXPECT_EQ(read->ToUniversalTime().Ticks(), 637501932000000000);
  // Both sides are Tokyo wall times by now: 22:00 - 20:00 = 2 hours. The stored date was converted
  // on reading, so the move from Madrid adds nothing.
  EXPECT_DOUBLE_EQ((DateTime::Now() - *read).TotalHours(), 2.0);
}

TEST_F(DateTimeTest, ElapsedAcrossDaylightSavingIsTheWallClockDifference) {
  const struct {
    const char* saved;
    const char* now;
    double realHours;
    double elapsedHours;
  } cases[] = {
      {"2021-03-28T00:30:00Z", "2021-03-28T01:30:00Z", 1, 2},  // 01:30 CET -> 03:30 CEST
      {"2021-10-31T00:30:00Z", "2021-10-31T02:30:00Z", 2, 1},  // 02:30 CEST -> 03:30 CET
      {"2021-10-31T00:30:00Z", "2021-10-31T01:30:00Z", 1, 0},  // 02:30 CEST -> 02:30 CET
      {"2021-06-01T10:00:00Z", "2021-06-01T13:00:00Z", 3, 3},
  };
  Zone("Europe/Madrid");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    At(c.saved);
    const std::string stored = DateTime::Now().ToBinaryText();
    At(c.now);
    // UTC dates carry no offset, so their difference is the time that really passed; the local
    // difference below departs from it when the clocks change in between.
    EXPECT_DOUBLE_EQ((Utc(c.now) - Utc(c.saved)).TotalHours(), c.realHours);
    const auto read = DateTime::FromBinaryText(stored);
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ((DateTime::Now() - *read).TotalHours(), c.elapsedHours);
  }
}

// At 00:30 UTC the offset is +2 and at 01:30 UTC it is +1, so both instants show 02:30 on the
// wall. The wall time cannot tell them apart, so a date taken from the clock has to keep which
// pass it belongs to.
TEST_F(DateTimeTest, BothPassesOfARepeatedHourKeepTheirOwnInstant) {
  Zone("Europe/Madrid");
  for (const char* utc : {"2021-10-31T00:30:00Z", "2021-10-31T01:30:00Z"}) {
    SCOPED_TRACE(utc);
    At(utc);
    const DateTime now = DateTime::Now();
    EXPECT_EQ(now.Hour(), 2);
    EXPECT_EQ(now.ToUniversalTime().Ticks(), Utc(utc).Ticks());
    EXPECT_EQ(now.ToBinary(), LocalBinary(Utc(utc).Ticks()));
    const auto back = DateTime::FromBinary(now.ToBinary());
    ASSERT_TRUE(back);
    // Comparing binary forms rather than hours is what catches a lost pass: the hour would be 2
    // either way, but the UTC ticks would be an hour off.
    EXPECT_EQ(back->ToBinary(), now.ToBinary());
  }
  // A wall time given without its instant is taken as the later (standard) pass.
  EXPECT_EQ(DateTime(2021, 10, 31, 2, 30, 0, DateTimeKind::Local).ToUniversalTime().ToIso8601(),
            "2021-10-31T01:30:00Z");
  // A wall time the clocks skipped takes the offset in force before the jump.
  EXPECT_EQ(DateTime(2021, 3, 28, 2, 30, 0, DateTimeKind::Local).ToUniversalTime().ToIso8601(),
            "2021-03-28T01:30:00Z");
}

TEST_F(DateTimeTest, ReadingLocalBinaryFollowsEveryRangeRule) {
  // POSIX zones without the local-mean-time entries tzdata gives old dates.
  const struct {
    const char* name;
    // POSIX names count hours west of UTC, so the sign looks reversed: JST-9 is UTC+9 and EST5 is
    // UTC-5.
    const char* writeZone;
    const char* readZone;
    DateTime written;
    // For the first row, local tick 0 at UTC+9 is -9 h in UTC. Adding 2^62 makes it positive,
    // leaving bit 63 free to mean local.
    int64_t expectedRaw;
    // In the west row, -9 h - 5 h = -14 h, and one day more gives 10:00 on the first day. In the
    // last row, the maximum - 1 h + 9 h is 8 h too late, so there is no date.
    std::optional<int64_t> readTicks;  // std::nullopt: not a date
  } cases[] = {
      // A local date near year 1 east of UTC is before year 1 in UTC: wrapped by 2^62.
      {"wrap east", "JST-9", "JST-9", DateTime(1, 1, 1, 0, 0, 0, DateTimeKind::Local), LocalBinary(kCeiling - 9 * kHour), 0},
      // Read further west the sum is negative: one day is added.
      {"wrap read west", "JST-9", "EST5", DateTime(1, 1, 1, 0, 0, 0, DateTimeKind::Local),
       LocalBinary(kCeiling - 9 * kHour), kDay - 14 * kHour},
      // The maximum date survives when read in the zone that wrote it.
      {"max date", "CET-1", "CET-1", DateTime(DateTime::MaxTicks, DateTimeKind::Local),
       LocalBinary(DateTime::MaxTicks - kHour), DateTime::MaxTicks},
      // Read further east it lands beyond the maximum date: an error.
      {"beyond max", "CET-1", "JST-9", DateTime(DateTime::MaxTicks, DateTimeKind::Local),
       LocalBinary(DateTime::MaxTicks - kHour), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Zone(c.writeZone);
    // The table's dates were built before the loop set any zone. This one is made from the same
    // ticks with the row's write zone in force, so the conversion uses that zone.
    const DateTime written(c.written.Ticks(), DateTimeKind::Local);
    EXPECT_EQ(written.ToBinary(), c.expectedRaw);
    Zone(c.readZone);
    const auto read = DateTime::FromBinary(c.expectedRaw);
    // Stops the test on a mismatch, so that below a date that was read also has expected ticks to
    // dereference.
    ASSERT_EQ(read.has_value(), c.readTicks.has_value());
    if (read) {
      EXPECT_EQ(read->Ticks(), *c.readTicks);
      EXPECT_EQ(read->Kind(), DateTimeKind::Local);
    }
  }
}

TEST_F(DateTimeTest, UtcTicksAboveTheMaximumTakeTheMaximumDatesOffset) {
  Zone("CET-1");
  // Bits 0-61 above the maximum date but below the wrap threshold: offset of the max date (+1h)
  // still pushes it further beyond, so it is rejected; one hour west it would fit.
  const int64_t above = DateTime::MaxTicks + kHour;
  EXPECT_FALSE(DateTime::FromBinary(LocalBinary(above)));
  Zone("XST2");  // UTC-2
  const auto read = DateTime::FromBinary(LocalBinary(above));
  ASSERT_TRUE(read);
  // The maximum + 1 h - 2 h is the maximum - 1 h, so the same raw number refused in CET-1 is a
  // valid date here.
  EXPECT_EQ(read->Ticks(), DateTime::MaxTicks - kHour);
}

TEST_F(DateTimeTest, UtcAndUnspecifiedBinaryAreTheTicksWithTheKindBits) {
  const DateTime utc(637501932000000000, DateTimeKind::Utc);
  // The largest date lies below 2^62, so setting the UTC bit cannot disturb the ticks, and masking
  // it off gives them back.
  EXPECT_EQ(utc.ToBinary(), 637501932000000000 | kCeiling);
  const DateTime plain(637501932000000000);
  EXPECT_EQ(plain.ToBinary(), 637501932000000000);
  for (const DateTime& d : {utc, plain, DateTime(), DateTime(DateTime::MaxTicks, DateTimeKind::Utc)}) {
    const auto back = DateTime::FromBinary(d.ToBinary());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), d.Ticks());
    EXPECT_EQ(back->Kind(), d.Kind());
  }
  // Without kind bits no zone offset applies that could bring the value back into range, so one
  // tick past the maximum is enough to refuse it.
  EXPECT_FALSE(DateTime::FromBinary(DateTime::MaxTicks + 1));
}

TEST_F(DateTimeTest, BinaryTextMustBeASigned64BitDecimal) {
  // With a zero offset the local value at the end reads as its plain UTC ticks; another zone would
  // shift the expected number.
  Zone("UTC");
  for (const char* bad : {"", "abc", "12a", "1.5", "--1", "+-1", "0x10", "99999999999999999999",
                          "-99999999999999999999", " "}) {
    EXPECT_FALSE(DateTime::FromBinaryText(bad)) << '"' << bad << '"';
  }
  EXPECT_EQ(DateTime::FromBinaryText(" 42 ")->Ticks(), 42);
  EXPECT_EQ(DateTime::FromBinaryText("+42")->Ticks(), 42);
  EXPECT_EQ(DateTime::FromBinaryText("-8585870104854775808")->Ticks(), 637501932000000000);
}

TEST_F(DateTimeTest, CalendarFieldsAndTicksAgree) {
  // Ticks are 100 ns long and start at 0001-01-01. The last row is the start of the final second,
  // 9,999,999 ticks before the maximum, as a second holds 10,000,000.
  const struct {
    int y, mo, d, h, mi, s;
    int64_t ticks;
  } cases[] = {
      {1, 1, 1, 0, 0, 0, 0},
      {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks},
      {2021, 3, 1, 11, 0, 0, 637501932000000000},
      {2000, 2, 29, 23, 59, 59, 630874655990000000},
      {9999, 12, 31, 23, 59, 59, DateTime::MaxTicks - 9999999},
  };
  for (const auto& c : cases) {
    const DateTime d(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(d.Ticks(), c.ticks) << c.y << "-" << c.mo << "-" << c.d;
    const DateTime fromTicks(c.ticks);
    EXPECT_EQ(fromTicks.Year(), c.y);
    EXPECT_EQ(fromTicks.Month(), c.mo);
    EXPECT_EQ(fromTicks.Day(), c.d);
    EXPECT_EQ(fromTicks.Hour(), c.h);
    EXPECT_EQ(fromTicks.Minute(), c.mi);
    EXPECT_EQ(fromTicks.Second(), c.s);
  }
  EXPECT_EQ(DateTime(2021, 3, 1).DayOfWeek(), 1);  // a Monday
}

TEST_F(DateTimeTest, ImpossibleCalendarDateLogsAndYieldsTheDefault) {
  const struct {
    int y, mo, d;
  } cases[] = {{2021, 2, 29}, {1900, 2, 29}, {2021, 13, 1}, {0, 1, 1}, {10000, 1, 1}, {2021, 4, 31}};
  for (const auto& c : cases) {
    // A fresh capture for each row keeps the count at one. The log matters because tick 0 is also
    // the valid date 0001-01-01.
    Log::Capture log;
    const DateTime date(c.y, c.mo, c.d, 0, 0, 0);
    EXPECT_EQ(date.Ticks(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

TEST_F(DateTimeTest, ParsesInstantsWithAZoneOnly) {
  const int64_t expected = 637501932000000000;
  for (const char* text : {"2021-03-01T11:00:00Z", "2021-03-01T12:00:00+01:00", "2021-03-01T06:00:00-0500",
                           "2021-03-01 11:00:00z", "2021-03-01T20:00:00+09"}) {
    const auto d = DateTime::ParseIso8601(text);
    ASSERT_TRUE(d) << text;
    EXPECT_EQ(d->Ticks(), expected) << text;
    EXPECT_EQ(d->Kind(), DateTimeKind::Utc);
  }
  // A quarter of a second is 2,500,000 ticks.
  EXPECT_EQ(DateTime::ParseIso8601("2021-03-01T11:00:00.25Z")->Ticks(), expected + 2500000);
  // Each entry breaks one rule, such as a missing zone, a one-digit month or a point with no
  // digits after it. The year 1 entry is well formed, but its offset puts it an hour before tick
  // 0.
  for (const char* bad : {"2021-03-01T11:00:00", "2021-02-30T11:00:00Z", "2021-03-01T24:00:00Z",
                          "2021-03-01T11:00:00Zx", "2021-03-01T11:00:00+1:00", "2021-3-01T11:00:00Z",
                          "2021-03-01T11:00:00.Z", "0001-01-01T00:00:00+01:00", ""}) {
    EXPECT_FALSE(DateTime::ParseIso8601(bad)) << bad;
  }
}

TEST_F(DateTimeTest, PrintsIsoWithTheKindsSuffix) {
  Zone("Europe/Madrid");
  EXPECT_EQ(DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Utc).ToIso8601(), "2021-03-01T11:00:00Z");
  EXPECT_EQ(DateTime(2021, 3, 1, 11, 0, 0).ToIso8601(), "2021-03-01T11:00:00");
  // The 250 is milliseconds, printed as .25 without the trailing zero. The suffix is Madrid's
  // winter offset.
  EXPECT_EQ(DateTime(2021, 3, 1, 11, 0, 0, 250, DateTimeKind::Local).ToIso8601(), "2021-03-01T11:00:00.25+01:00");
}

TEST_F(DateTimeTest, ConversionsAndArithmeticClampToTheDateRange) {
  Zone("JST-9");
  EXPECT_EQ(DateTime(DateTime::MaxTicks, DateTimeKind::Utc).ToLocalTime().Ticks(), DateTime::MaxTicks);
  // Converting clamps -9 h to 0, whereas the binary form of this same date wraps and keeps the
  // nine hours.
  EXPECT_EQ(DateTime(0, DateTimeKind::Local).ToUniversalTime().Ticks(), 0);
  EXPECT_EQ(DateTime().AddHours(-1).Ticks(), 0);
  EXPECT_EQ(DateTime::MaxValue().AddDays(1).Ticks(), DateTime::MaxTicks);
  EXPECT_EQ(DateTime().AddTicks(INT64_MAX).Ticks(), DateTime::MaxTicks);
  // Default date: what a missing stored date reads as, two thousand years before now.
  At("2021-03-01T11:00:00Z");
  EXPECT_GT((DateTime::Now() - DateTime()).TotalDays(), 2000 * 365.0);
}

TEST_F(DateTimeTest, TimeSpanTotals) {
  const TimeSpan span = TimeSpan::FromHours(36);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 129600.0);
  EXPECT_DOUBLE_EQ(span.TotalMinutes(), 2160.0);
  EXPECT_DOUBLE_EQ(span.TotalDays(), 1.5);
  EXPECT_EQ(span.Days(), 1);
  // Whole days are cut toward zero: -1.5 days gives -1, not -2.
  EXPECT_EQ((-span).Days(), -1);
}

TEST_F(DateTimeTest, FakeClockMovesOnlyWhenTold) {
  At("2021-03-01T11:00:00Z");
  const DateTime before = DateTime::UtcNow();
  EXPECT_EQ(DateTime::UtcNow(), before);
  clock_->AdvanceSeconds(90.5);
  EXPECT_DOUBLE_EQ((DateTime::UtcNow() - before).TotalSeconds(), 90.5);
  clock_->AdvanceSeconds(-3600);  // a clock set back
  EXPECT_LT(DateTime::UtcNow(), before);
  // Dropping the fake clock mid-test returns to the machine's time, which must be later than 2020
  // for the next check. TearDown then clears it a second time.
  WallClock::Set(nullptr);
  EXPECT_GT(DateTime::UtcNow().Year(), 2020);
}

TEST_F(DateTimeTest, UnknownZoneIsRefusedAndTheZoneKept) {
  Zone("Europe/Madrid");
  // A refused name, including one that climbs out of the zone folder with "..", logs one error and
  // leaves the previous zone working.
  for (const char* bad : {"Mars/Olympus", "../../etc/passwd", "Europe/../../etc/passwd", ":"}) {
    Log::Capture log;
    EXPECT_FALSE(TimeZone::Set(bad)) << bad;
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(TimeZone::Current(), "Europe/Madrid");
  }
  EXPECT_TRUE(TimeZone::Set("CET-1CEST,M3.5.0,M10.5.0/3"));
  // The rule string needs no zone file: summer time runs from the last Sunday of March to the last
  // Sunday of October, so July is at UTC+2.
  EXPECT_EQ(TimeZone::OffsetAtUtc(Utc("2021-07-01T00:00:00Z").Ticks()), 2 * kHour);
}

}  // namespace
}  // namespace mimbelu
