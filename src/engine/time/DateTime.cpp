/*
 * Converts between calendar fields, local wall time, UTC and the stored forms, all by way of one
 * tick count held within 0 .. MaxTicks. Day numbers come from integer calendar arithmetic; zone
 * offsets are asked of TimeZone when needed and not kept. A local date also carries a flag for the
 * earlier pass of a repeated hour, which the way back to UTC depends on. The readers of stored
 * text answer std::nullopt for input they cannot accept, while the tick constructors clamp.
 */
#include "engine/time/DateTime.h"

#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/TimeZone.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace mimbelu {
namespace {

constexpr uint64_t kLocalBit = uint64_t{1} << 63;
constexpr uint64_t kUtcBit = uint64_t{1} << 62;
constexpr uint64_t kTicksMask = kUtcBit - 1;
// Lies above MaxTicks, so a slightly negative tick count moved up by this much cannot be mistaken
// for a date in range.
constexpr int64_t kTicksCeiling = int64_t{1} << 62;
// Days from 0001-01-01 to 1970-01-01; times TicksPerDay it equals UnixEpochTicks.
constexpr int64_t kDaysTo1970 = 719162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  // January and February count as the end of the previous year, which puts the leap day last.
  // 1970-01-01 becomes year 1969: era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 -
  // 719468 = 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // (153 * n + 2) / 5 gives the days before month n counted from March: 0 for March, 31 for April,
  // 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

Civil CivilFromDays(int64_t z) {
  z += 719468;
  // Division truncates toward zero, so negative days are shifted first to land in the era below.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. On the last day of an era, doe 146096, this
  // gives 145999 / 365 = 399; without the last term it would be 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / DateTime::TicksPerDay - kDaysTo1970); }

int64_t ClampTicks(int64_t t) { return std::clamp<int64_t>(t, 0, DateTime::MaxTicks); }

// Whether the wall-clock time reached from this UTC instant is the earlier of two passes.
bool IsFirstOccurrence(int64_t utcTicks, int64_t offset) {
  // No change of offset within a day either side: nothing can repeat.
  if (TimeZone::OffsetAtUtc(utcTicks - DateTime::TicksPerDay) == offset &&
      TimeZone::OffsetAtUtc(utcTicks + DateTime::TicksPerDay) == offset)
    return false;
  // If clocks go back from +02:00 to +01:00 at 03:00, 00:30 and 01:30 UTC both read 02:30 locally;
  // the one reached with +02:00 is the earlier pass.
  const int64_t local = utcTicks + offset;
  return TimeZone::IsAmbiguousLocal(local) && TimeZone::OffsetAtLocal(local, true) == offset &&
         TimeZone::OffsetAtLocal(local, false) != offset;
}

std::string FractionText(int64_t ticks) {
  const int64_t frac = ticks % DateTime::TicksPerSecond;
  if (frac == 0) return {};
  // Seven digits reach down to one tick: 5,000,000 gives ".5000000", trimmed to ".5". A zero
  // fraction has already returned, as trimming it would leave a bare point.
  std::string digits = fmt::format(".{:07d}", frac);
  while (digits.back() == '0') digits.pop_back();
  return digits;
}

std::string OffsetText(int64_t offsetTicks) {
  const char sign = offsetTicks < 0 ? '-' : '+';
  // The sign is split off first, so that a negative offset does not put a minus into the minutes
  // too: -12600 seconds gives "-03:30".
  const int64_t total = std::abs(offsetTicks) / DateTime::TicksPerSecond;
  const int64_t h = total / 3600, m = total / 60 % 60, s = total % 60;
  return s ? fmt::format("{}{:02d}:{:02d}:{:02d}", sign, h, m, s) : fmt::format("{}{:02d}:{:02d}", sign, h, m);
}

// Reads exactly n digits at text[pos].
bool ReadDigits(std::string_view text, size_t& pos, size_t n, int& out) {
  if (pos + n > text.size()) return false;
  int value = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Written after the whole run has been checked, so a failed read leaves pos and out untouched.
  pos += n;
  out = value;
  return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  const double t = seconds * 1e7;
  if (std::isnan(t)) return {};
  // The limits lie just inside the int64 range of about 9.223e18, because llround has no defined
  // result for a value it cannot hold. Infinities end here as well.
  if (t >= 9.2e18) return {INT64_MAX};
  if (t <= -9.2e18) return {INT64_MIN};
  return {static_cast<int64_t>(std::llround(t))};
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ClampTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int64_t ticks, DateTimeKind kind, bool firstOccurrence)
    : ticks_(ClampTicks(ticks)), kind_(kind), firstOccurrence_(firstOccurrence) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
  if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59 || millisecond < 0 || millisecond > 999) {
    Log::Error(fmt::format("invalid date {:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}.{:03d}", year, month, day, hour,
                           minute, second, millisecond));
    // The members keep their defaults, so the kind is Unspecified whatever the caller asked for.
    return;
  }
  const int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
  ticks_ = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
           millisecond * TicksPerMillisecond;
  kind_ = kind;
}

bool DateTime::IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

DateTime DateTime::UtcNow() { return DateTime(WallClock::UtcNowTicks(), DateTimeKind::Utc); }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }

int64_t DateTime::LocalOffset() const { return TimeZone::OffsetAtLocal(ticks_, firstOccurrence_); }

DateTime DateTime::ToLocalTime() const {
  if (kind_ == DateTimeKind::Local) return *this;
  const int64_t offset = TimeZone::OffsetAtUtc(ticks_);
  const int64_t local = ticks_ + offset;
  // The constructor clamps such a result. The flag stays false, and no neighbouring day is looked
  // up outside the range.
  if (local < 0 || local > MaxTicks) return DateTime(local, DateTimeKind::Local);
  return DateTime(local, DateTimeKind::Local, IsFirstOccurrence(ticks_, offset));
}

DateTime DateTime::ToUniversalTime() const {
  if (kind_ == DateTimeKind::Utc) return *this;
  return DateTime(ticks_ - LocalOffset(), DateTimeKind::Utc);
}

int64_t DateTime::ToBinary() const {
  if (kind_ != DateTimeKind::Local) {
    const uint64_t kindBits = kind_ == DateTimeKind::Utc ? kUtcBit : 0;
    return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | kindBits);
  }
  // At +01:00, 00:30 on the first day gives -18,000,000,000. Adding 2^62 brings it into bits 0-61,
  // leaving the kind bits free.
  int64_t stored = ticks_ - LocalOffset();
  // A local time just after year 1 in a zone east of UTC is before year 1 in UTC.
  if (stored < 0) stored += kTicksCeiling;
  // Bit 63 is the sign bit, so the text of a local date is a negative number.
  return static_cast<int64_t>(static_cast<uint64_t>(stored) | kLocalBit);
}

std::string DateTime::ToBinaryText() const { return fmt::format("{}", ToBinary()); }

std::optional<DateTime> DateTime::FromBinary(int64_t data) {
  const uint64_t bits = static_cast<uint64_t>(data);
  if (!(bits & kLocalBit)) {
    const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    // Rejected here, since the constructor would quietly clamp a damaged value to the last date.
    if (ticks > MaxTicks) return std::nullopt;
    return DateTime(ticks, (bits & kUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
  }
  int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  // Values just below 2^62 are the wrapped negative UTC ticks of a date near year 1.
  if (ticks > kTicksCeiling - TicksPerDay) ticks -= kTicksCeiling;
  bool first = false;
  int64_t offset;
  if (ticks < 0) {
    // UTC ticks outside the range have no date to look up, so the offset at the nearer end stands
    // in.
    offset = TimeZone::OffsetAtUtc(0);
  } else if (ticks > MaxTicks) {
    offset = TimeZone::OffsetAtUtc(MaxTicks);
  } else {
    offset = TimeZone::OffsetAtUtc(ticks);
    first = IsFirstOccurrence(ticks, offset);
  }
  int64_t local = ticks + offset;
  // A zone west of UTC can put the earliest instants before year 1. Adding a day keeps the time of
  // day: tick 0 at -05:00 becomes 19:00 on 0001-01-01.
  if (local < 0) local += TicksPerDay;
  if (local < 0 || local > MaxTicks) return std::nullopt;
  return DateTime(local, DateTimeKind::Local, first);
}

std::optional<DateTime> DateTime::FromBinaryText(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // from_chars does not take a leading plus, so it is removed by hand. The second sign check keeps
  // "+-5" from being read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow shows up in ec, trailing characters such as "12x" in end.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return FromBinary(value);
}

std::string DateTime::ToIso8601() const {
  const Civil c = CivilOf(ticks_);
  std::string out = fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}{}", c.year, c.month, c.day, Hour(), Minute(),
                                Second(), FractionText(ticks_));
  if (kind_ == DateTimeKind::Utc) out += 'Z';
  if (kind_ == DateTimeKind::Local) out += OffsetText(LocalOffset());
  return out;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
  size_t pos = 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
      !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d))
    return std::nullopt;
  if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) return std::nullopt;
  ++pos;
  if (!ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi) ||
      !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, s))
    return std::nullopt;
  // Checked before the constructor below, which would log an error and yield the default instead
  // of failing. Lower bounds for the time need no test, as ReadDigits accepts digits only.
  if (!IsValidDate(y, mo, d) || h > 23 || mi > 59 || s > 59) return std::nullopt;
  int64_t fraction = 0;
  if (pos < text.size() && (text[pos] == '.' || text[pos] == ',')) {
    ++pos;
    int64_t scale = TicksPerSecond;
    const size_t start = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      // Digits beyond the tick's precision are dropped.
      if (scale > 1) {
        // For ".5" the scale drops to 1,000,000 and the fraction becomes 5,000,000 ticks. After
        // seven digits the scale is 1 and further ones are skipped.
        scale /= 10;
        fraction += (text[pos] - '0') * scale;
      }
      ++pos;
    }
    if (pos == start) return std::nullopt;
  }
  if (pos >= text.size()) return std::nullopt;
  int64_t offset = 0;
  if (text[pos] == 'Z' || text[pos] == 'z') {
    ++pos;
  } else if (text[pos] == '+' || text[pos] == '-') {
    const bool negative = text[pos] == '-';
    ++pos;
    int oh = 0, om = 0;
    if (!ReadDigits(text, pos, 2, oh)) return std::nullopt;
    // Accepts "+01", "+0100" and "+01:00"; a colon with no minutes after it fails.
    if (pos < text.size()) {
      if (text[pos] == ':') ++pos;
      if (!ReadDigits(text, pos, 2, om)) return std::nullopt;
    }
    if (oh > 23 || om > 59) return std::nullopt;
    offset = (oh * TicksPerHour + om * TicksPerMinute) * (negative ? -1 : 1);
  } else {
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  const int64_t local = DateTime(y, mo, d, h, mi, s).Ticks() + fraction;
  // The offset is how far local time runs ahead of UTC, so 12:00+01:00 becomes 11:00. A result
  // outside the range is refused, not clamped: midnight on 0001-01-01 at +01:00 gives
  // std::nullopt.
  const int64_t utc = local - offset;
  if (utc < 0 || utc > MaxTicks) return std::nullopt;
  return DateTime(utc, DateTimeKind::Utc);
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  int64_t sum;
  // ticks_ is never negative, so it takes a huge positive addend to overflow, and the sum becomes
  // MaxTicks. Sums that fit in int64 but leave the date range are clamped by the constructor.
  if (__builtin_add_overflow(ticks_, ticks, &sum)) sum = ticks < 0 ? 0 : MaxTicks;
  return DateTime(sum, kind_);
}

}  // namespace mimbelu
