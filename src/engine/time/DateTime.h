#pragma once
// Dates and times with ticks and a kind, as the saved game expects them.
//
//   const DateTime now = DateTime::Now();                   // local, from the WallClock
//   Preferences::SetString("estomagofecha", now.ToBinaryText());
//   const auto stored = DateTime::FromBinaryText(text);      // std::nullopt if damaged
//   const double hours = (DateTime::Now() - *stored).TotalHours();
//
// Ticks count 100 ns from 0001-01-01 00:00:00 (proleptic Gregorian), up to MaxTicks
// (9999-12-31 23:59:59.9999999). A Local date holds wall-clock ticks; subtracting two dates
// subtracts their ticks whatever their kinds, so elapsed time between two local dates is the
// wall-clock difference (an hour more or less across a daylight-saving change).
//
// The binary form: bits 0-61 ticks, bit 62 UTC, bit 63 local. A local date stores its UTC
// ticks (plus 2^62 when negative) so that a later change of zone keeps the instant.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mimbelu {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct TimeSpan {
  int64_t ticks = 0;

  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromHours(double hours) { return FromSeconds(hours * 3600.0); }
  static TimeSpan FromDays(double days) { return FromSeconds(days * 86400.0); }

  double TotalSeconds() const { return static_cast<double>(ticks) / 1e7; }
  double TotalMinutes() const { return static_cast<double>(ticks) / 6e8; }
  double TotalHours() const { return static_cast<double>(ticks) / 3.6e10; }
  double TotalDays() const { return static_cast<double>(ticks) / 8.64e11; }
  // Whole units, truncated toward zero.
  int64_t Days() const { return ticks / 864000000000; }

  TimeSpan operator-() const { return {-ticks}; }
  friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.ticks + b.ticks}; }
  friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.ticks - b.ticks}; }
  friend auto operator<=>(TimeSpan a, TimeSpan b) = default;
};

class DateTime {
public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  // 0001-01-01 00:00:00, unspecified: what a missing stored date reads as.
  constexpr DateTime() = default;
  // Ticks outside 0 .. MaxTicks are clamped into it.
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
  // An impossible calendar date (month 13, February 30, ...) logs an error and yields the default.
  DateTime(int year, int month, int day, int hour, int minute, int second,
           DateTimeKind kind = DateTimeKind::Unspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
           DateTimeKind kind);
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::Unspecified)
      : DateTime(year, month, day, 0, 0, 0, kind) {}

  static DateTime Now();     // local
  static DateTime UtcNow();  // UTC
  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(MaxTicks); }
  static bool IsValidDate(int year, int month, int day);
  static int DaysInMonth(int year, int month);

  int64_t Ticks() const { return ticks_; }
  DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
  int Minute() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
  int Second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
  int Millisecond() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
  // Sunday = 0 .. Saturday = 6.
  int DayOfWeek() const { return static_cast<int>((ticks_ / TicksPerDay + 1) % 7); }
  DateTime Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_); }

  // An unspecified date is taken as UTC by ToLocalTime and as local by ToUniversalTime.
  // Results beyond the date range are clamped to it.
  DateTime ToLocalTime() const;
  DateTime ToUniversalTime() const;

  int64_t ToBinary() const;
  std::string ToBinaryText() const;
  // std::nullopt for a value that lands outside the date range.
  static std::optional<DateTime> FromBinary(int64_t data);
  // Decimal text of the binary form (optional sign, digits, surrounding blanks allowed);
  // std::nullopt if it is not a 64-bit integer or not a date.
  static std::optional<DateTime> FromBinaryText(std::string_view text);

  // "2021-03-01T12:00:00+01:00" (local), "2021-03-01T11:00:00Z" (UTC), no suffix when
  // unspecified; fractions of a second only when present.
  std::string ToIso8601() const;
  // An instant with Z or an offset ("2021-03-01T12:00:00+01:00", ".5" fractions allowed),
  // returned as UTC. std::nullopt for anything else, including a time without a zone.
  static std::optional<DateTime> ParseIso8601(std::string_view text);

  // Results beyond the date range are clamped to it.
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddSeconds(double seconds) const { return *this + TimeSpan::FromSeconds(seconds); }
  DateTime AddHours(double hours) const { return *this + TimeSpan::FromHours(hours); }
  DateTime AddDays(double days) const { return *this + TimeSpan::FromDays(days); }

  friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return {a.ticks_ - b.ticks_}; }
  friend DateTime operator+(const DateTime& d, TimeSpan span) { return d.AddTicks(span.ticks); }
  friend DateTime operator-(const DateTime& d, TimeSpan span) { return d.AddTicks(-span.ticks); }
  // Compare ticks only, whatever the kinds.
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

private:
  DateTime(int64_t ticks, DateTimeKind kind, bool firstOccurrence);
  // Offset to subtract from a local date's ticks to reach UTC.
  int64_t LocalOffset() const;

  int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Unspecified;
  // For a local time repeated when the clocks go back: this is its earlier (daylight) pass.
  bool firstOccurrence_ = false;
};

}  // namespace mimbelu
