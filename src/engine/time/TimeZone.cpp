#include "engine/time/TimeZone.h"

#include "engine/core/Log.h"
#include "engine/time/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace mimbelu {
namespace {

struct Instant {
  int64_t offset = 0;
  bool daylight = false;
};

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

Instant LookUp(int64_t utcTicks) {
  utcTicks = std::clamp<int64_t>(utcTicks, 0, DateTime::MaxTicks);
  const time_t seconds = static_cast<time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, DateTime::TicksPerSecond));
  std::tm tm{};
  if (!localtime_r(&seconds, &tm)) return {};
  return {static_cast<int64_t>(tm.tm_gmtoff) * DateTime::TicksPerSecond, tm.tm_isdst > 0};
}

// Every offset that maps some UTC instant onto this wall-clock time, earliest instant first.
// Zero entries: the time falls in a gap; two: it is repeated.
struct Candidates {
  int64_t offsets[2] = {0, 0};
  int count = 0;
  int64_t before = 0;  // offset in force a day earlier, used for gaps
};

Candidates CandidatesAt(int64_t localTicks) {
  Candidates c;
  const int64_t before = LookUp(localTicks - DateTime::TicksPerDay).offset;
  const int64_t after = LookUp(localTicks + DateTime::TicksPerDay).offset;
  c.before = before;
  // No change of offset within a day either side: the common case, settled in three look-ups.
  if (before == after && LookUp(localTicks - before).offset == before) {
    c.offsets[0] = before;
    c.count = 1;
    return c;
  }
  const int64_t here = LookUp(localTicks - LookUp(localTicks).offset).offset;
  // Larger offsets map the wall time onto earlier instants.
  int64_t tried[3] = {before, here, after};
  std::sort(tried, tried + 3, [](int64_t a, int64_t b) { return a > b; });
  for (int i = 0; i < 3; ++i) {
    const int64_t o = tried[i];
    if (c.count > 0 && c.offsets[c.count - 1] == o) continue;
    if (LookUp(localTicks - o).offset != o) continue;
    if (c.count < 2) c.offsets[c.count++] = o;
  }
  return c;
}

bool ZoneFileExists(const std::string& name) {
  const char* dir = std::getenv("TZDIR");
  const std::filesystem::path base = dir && *dir ? dir : "/usr/share/zoneinfo";
  std::error_code ec;
  return std::filesystem::is_regular_file(base / name, ec);
}

bool LooksValid(const std::string& name) {
  if (name.empty()) return true;
  std::string body = name[0] == ':' ? name.substr(1) : name;
  if (body.empty()) return false;
  if (body[0] == '/') {
    std::error_code ec;
    return std::filesystem::is_regular_file(body, ec);
  }
  // glibc opens relative names under the zoneinfo directory; never let one climb out of it.
  if (body.find("..") != std::string::npos) return false;
  if (ZoneFileExists(body)) return true;
  // A POSIX rule names its offset, so it always holds a digit; a zone name never does.
  // Its rules after the first comma may hold '/', the zone part before it never does.
  const std::string zonePart = body.substr(0, body.find(','));
  const bool hasDigit = std::any_of(zonePart.begin(), zonePart.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  return name[0] != ':' && hasDigit && zonePart.find('/') == std::string::npos;
}

}  // namespace

bool TimeZone::Set(std::string_view name) {
  const std::string value(name);
  if (!LooksValid(value)) {
    Log::Error(fmt::format("unknown time zone \"{}\"; keeping \"{}\"", value, Current()));
    return false;
  }
  if (value.empty())
    unsetenv("TZ");
  else
    setenv("TZ", value.c_str(), 1);
  // localtime_r need not re-read TZ by itself.
  tzset();
  return true;
}

std::string TimeZone::Current() {
  const char* tz = std::getenv("TZ");
  return tz ? tz : "";
}

int64_t TimeZone::OffsetAtUtc(int64_t utcTicks) { return LookUp(utcTicks).offset; }

bool TimeZone::IsDaylightAtUtc(int64_t utcTicks) { return LookUp(utcTicks).daylight; }

int64_t TimeZone::OffsetAtLocal(int64_t localTicks, bool firstOccurrence) {
  const Candidates c = CandidatesAt(localTicks);
  if (c.count == 0) return c.before;
  if (c.count == 1) return c.offsets[0];
  return firstOccurrence ? c.offsets[0] : c.offsets[1];
}

bool TimeZone::IsAmbiguousLocal(int64_t localTicks) { return CandidatesAt(localTicks).count == 2; }

}  // namespace mimbelu
