// Fuzzes the stored-date text (the decimal binary form a date is saved as) and the ISO-8601
// reader beside it. Whatever decodes must encode back to a text that decodes to the same date
// and kind: a date the game saves and then cannot read is a baby lost. The zone is one east of
// UTC with daylight saving, so local dates near year 1 and the repeated hour are reachable.
//   build/fuzz/fuzz/stored_date_fuzz -max_total_time=60 /tmp/new fuzz/corpus/stored_date
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/StoredDate.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeZone.h"

namespace {

bool Same(const mimbelu::DateTime& a, const mimbelu::DateTime& b) {
  return a.Ticks() == b.Ticks() && a.Kind() == b.Kind();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mimbelu;
  static const bool init = [] {
    Log::SetQuiet(true);
    return TimeZone::Set("Pacific/Auckland");
  }();
  if (!init) __builtin_trap();  // without the zone the local cases would be plain UTC
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto date = DecodeStoredDate(text)) {
    const std::string again = EncodeStoredDate(*date);
    const auto back = DecodeStoredDate(again);
    if (!back || !Same(*date, *back)) __builtin_trap();
    if (EncodeStoredDate(*back) != again) __builtin_trap();
    (void)date->ToLocalTime().ToUniversalTime().ToIso8601();
  }
  if (const auto instant = DateTime::ParseIso8601(text)) {
    const auto back = DateTime::ParseIso8601(instant->ToIso8601());
    if (!back || !Same(*instant, *back)) __builtin_trap();
  }
  return 0;
}
