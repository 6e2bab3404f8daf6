/*
 * Turns dates into strings kept in a preference store and back into elapsed hours. Key-only calls
 * forward to the process-wide store, and the hour functions load a date, then subtract it from the
 * current time, so a load that fails still yields a number of hours rather than an error.
 */
#include "engine/prefs/StoredDate.h"

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

#include <fmt/format.h>

namespace mimbelu {

std::string EncodeStoredDate(const DateTime& date) { return date.ToBinaryText(); }

std::optional<DateTime> DecodeStoredDate(std::string_view text) { return DateTime::FromBinaryText(text); }

void SaveDate(PrefStore& store, std::string_view key, const DateTime& date) {
  store.SetString(key, EncodeStoredDate(date));
  // Commits every pending change in the store, not just this key.
  store.Save();
}

DateTime LoadDate(const PrefStore& store, std::string_view key) {
  // Checked first so an absent key skips the error line below.
  if (!store.HasKey(key)) return DateTime();
  const std::string text = store.GetString(key);
  if (const auto date = DecodeStoredDate(text)) return *date;
  Log::Error(fmt::format("stored date \"{}\" is not a date (\"{}\"); using 0001-01-01", key, text));
  return DateTime();
}

void SaveDate(std::string_view key, const DateTime& date) { SaveDate(Preferences::Store(), key, date); }

DateTime LoadDate(std::string_view key) { return LoadDate(Preferences::Store(), key); }

double HoursSince(const DateTime& then, const DateTime& now) {
  const double hours = (now - then).TotalHours();
  // With then at 10:00 and now at 08:30, -1.5 hours becomes 0.0.
  return hours > 0 ? hours : 0.0;
}

double HoursSince(const DateTime& then) { return HoursSince(then, DateTime::Now()); }

double HoursSinceStoredDate(const PrefStore& store, std::string_view key) { return HoursSince(LoadDate(store, key)); }

double HoursSinceStoredDate(std::string_view key) { return HoursSince(LoadDate(key)); }

}  // namespace mimbelu
