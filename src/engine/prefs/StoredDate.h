#pragma once
// Dates in the preference store: the decimal text of DateTime::ToBinary() under a string key.
//
//   SaveDate(Preferences::Store(), "naciofecha", DateTime::Now());   // set-string, then Save()
//   const DateTime born = LoadDate(Preferences::Store(), "naciofecha");
//
// The one implementation behind every owner's SalvaFecha / RecuperaFecha. A missing key reads as
// the default date (0001-01-01, unspecified), so the time since it is huge and a decaying value
// reaches its bound at once. A text that is not a date (only an edit from outside the game can
// make one) reads the same way, with one error line naming the key.
#include "engine/prefs/PrefStore.h"
#include "engine/time/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace mimbelu {

// "-8585870104854775808" for the local time that is 2021-03-01 11:00:00 UTC.
std::string EncodeStoredDate(const DateTime& date);
// std::nullopt unless the text is a signed 64-bit decimal whose binary form is a date.
std::optional<DateTime> DecodeStoredDate(std::string_view text);

// Writes the date's text with set-string, then flushes the store.
void SaveDate(PrefStore& store, std::string_view key, const DateTime& date);
DateTime LoadDate(const PrefStore& store, std::string_view key);

// The same on the process-wide store (Preferences).
void SaveDate(std::string_view key, const DateTime& date);
DateTime LoadDate(std::string_view key);

// Hours from `then` to `now`. A clock set back (now before then) counts as no time at all, so
// nothing that decays over time comes back above its stored value.
double HoursSince(const DateTime& then, const DateTime& now);
double HoursSince(const DateTime& then);  // until DateTime::Now()
// Hours since the date stored under `key` until now (a missing key: since 0001-01-01).
double HoursSinceStoredDate(const PrefStore& store, std::string_view key);
double HoursSinceStoredDate(std::string_view key);  // on the process-wide store

}  // namespace mimbelu
