#pragma once
// The device's local time zone, as the C library sees it (TZ, tzdata).
//
//   TimeZone::Set("Europe/Madrid");                  // tests, the scenario runner's --tz
//   const int64_t off = TimeZone::OffsetAtUtc(utc);  // ticks to add to UTC to get wall time
//
// Offsets include daylight saving. Instants outside 0001-01-01 .. 9999-12-31 take the offset of
// the nearest end of that range. Set() changes process-wide state: call it before other threads
// read local times.
#include <cstdint>
#include <string>
#include <string_view>

namespace mimbelu {

class TimeZone {
public:
  // A zoneinfo name ("Europe/Madrid", "UTC"), a POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3"), or
  // empty for the system's default. Returns false (zone unchanged, error logged) for a name the
  // C library would silently read as UTC.
  static bool Set(std::string_view name);
  // The TZ value in force ("" when the system default is used).
  static std::string Current();

  // Offset from UTC, in ticks, in force at a UTC instant.
  static int64_t OffsetAtUtc(int64_t utcTicks);
  static bool IsDaylightAtUtc(int64_t utcTicks);

  // Offset for a wall-clock time. A time repeated when the clocks go back takes the later
  // (standard) offset unless firstOccurrence says it is the earlier pass; a time skipped when
  // the clocks go forward takes the offset in force before the jump.
  static int64_t OffsetAtLocal(int64_t localTicks, bool firstOccurrence = false);
  // True if this wall-clock time happens twice (the hour repeated when the clocks go back).
  static bool IsAmbiguousLocal(int64_t localTicks);
};

}  // namespace mimbelu
