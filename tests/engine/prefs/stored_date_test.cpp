/*
 * Checks how dates go into a preference store as the text of a signed 64-bit number and come back
 * as local times. The fixture pins the time zone and a fake clock, so the expected text and hour
 * counts are exact. An absent key and an unreadable value both load as the default date, but only
 * the unreadable one logs an error.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/StoredDate.h"
#include "engine/time/Clock.h"
#include "engine/time/TimeZone.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

class StoredDateTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedZone_ = TimeZone::Current();
    ASSERT_TRUE(TimeZone::Set("Europe/Madrid"));
    clock_->Set(*DateTime::ParseIso8601("2021-03-01T11:00:00Z"));
    WallClock::Set(clock_);
  }
  // Zone and clock are set through static calls that outlast the fixture, so both are put back.
  // GoogleTest runs this even when an ASSERT in SetUp fails, so SetUp reads the old zone first.
  void TearDown() override {
    WallClock::Set(nullptr);
    TimeZone::Set(savedZone_);
  }

  std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
  std::string savedZone_;
};

TEST_F(StoredDateTest, SaveWritesTheBinaryTextAndFlushes) {
  std::string pattern = (fs::temp_directory_path() / "stored_date_XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so dir must be taken from pattern after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  {
    PrefStore store;
    ASSERT_TRUE(store.Open(dir));
    SaveDate(store, "naciofecha", DateTime::Now());
    // The number is the UTC tick count with bit 63 set for a local time: 637501932000000000 (11:00
    // UTC) minus 2^63 gives this text.
    EXPECT_EQ(store.GetString("naciofecha"), "-8585870104854775808");
    EXPECT_EQ(store.PendingChanges(), 0u);
  }  // closed without another save
  PrefStore store;
  ASSERT_TRUE(store.Open(dir));
  clock_->AdvanceSeconds(3 * 3600);
  const DateTime born = LoadDate(store, "naciofecha");
  EXPECT_EQ(born.Kind(), DateTimeKind::Local);
  EXPECT_DOUBLE_EQ((DateTime::Now() - born).TotalHours(), 3.0);
  store.Close();
  fs::remove_all(dir);
}

TEST_F(StoredDateTest, HoursSinceCountsAClockSetBackAsNoTime) {
  PrefStore store;
  SaveDate(store, "suciedadfecha", DateTime::Now());
  struct Case { double advanceHours, hours; };
  // Forward, back to the start, then set back past it (the autumn change, a clock put right).
  for (const Case c : {Case{2.5, 2.5}, Case{-2.5, 0.0}, Case{-1.0, 0.0}, Case{3.0, 2.0}}) {
    // Advances add up: the clock stands 2.5, 0, -1 and 2 hours from the save, so the last step of
    // 3 reads as 2.
    clock_->AdvanceSeconds(c.advanceHours * 3600);
    EXPECT_DOUBLE_EQ(HoursSinceStoredDate(store, "suciedadfecha"), c.hours) << c.advanceHours;
  }
  const DateTime then(2021, 3, 1, 12, 0, 0);
  EXPECT_DOUBLE_EQ(HoursSince(then, DateTime(2021, 3, 1, 18, 30, 0)), 6.5);
  EXPECT_DOUBLE_EQ(HoursSince(then, DateTime(2021, 3, 1, 6, 0, 0)), 0.0);
  // Tick 0 is the start of year 1, about 17.7 million hours before the fake clock's 2021.
  EXPECT_GT(HoursSinceStoredDate(store, "nunca"), 1e7) << "a missing date is long ago";
}

TEST_F(StoredDateTest, AbsentKeyReadsAsTheDefaultDateSilently) {
  PrefStore store;
  Log::Capture log;
  const DateTime d = LoadDate(store, "estomagofecha");
  EXPECT_EQ(d.Ticks(), 0);
  EXPECT_EQ(d.Kind(), DateTimeKind::Unspecified);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoredDateTest, TextThatIsNotADateReadsAsTheDefaultWithOneErrorNamingTheKey) {
  const std::string beyondMax = std::to_string(static_cast<int64_t>(
      static_cast<uint64_t>(DateTime::MaxTicks) | (uint64_t{1} << 63)));  // +1h in Madrid: past 9999
  for (const std::string& text : {std::string("ayer"), std::string("12 34"), std::string("99999999999999999999"),
                                  std::string(""), beyondMax}) {
    SCOPED_TRACE(text);
    PrefStore store;
    store.SetString("gordurafecha", text);
    // Opened afresh for each text and after SetString, so the count covers this load's errors
    // alone.
    Log::Capture log;
    const DateTime d = LoadDate(store, "gordurafecha");
    EXPECT_EQ(d.Ticks(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("gordurafecha"));
  }
  // A date key holding another type is no date either.
  PrefStore store;
  store.SetInt("saludfecha", 12);
  Log::Capture log;
  EXPECT_EQ(LoadDate(store, "saludfecha").Ticks(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(StoredDateTest, WritersUsingSetStringShareTheEncoding) {
  PrefStore store;
  store.SetString("felicidadfecha", DateTime::Now().ToBinaryText());
  EXPECT_EQ(EncodeStoredDate(DateTime::Now()), store.GetString("felicidadfecha"));
  EXPECT_EQ(LoadDate(store, "felicidadfecha"), DateTime::Now());
  ASSERT_TRUE(DecodeStoredDate("-8585870104854775808"));
  // The text holds 11:00 UTC, which is 12:00 in Madrid's winter time.
  EXPECT_EQ(DecodeStoredDate("-8585870104854775808")->Hour(), 12);
}

}  // namespace
}  // namespace mimbelu
