#pragma once
// The language the user's desktop asks programs to speak, as a POSIX locale name.
//
//   const std::string loc = SystemLocale::Get();   // "pt_BR.UTF-8", "ja", "C", or ""
//   SystemLocale::Set("ja_JP");                    // --locale: this run speaks Japanese
//
// On the desktop it comes from the environment as gettext reads it: the first of LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG that is set and not empty (LANGUAGE is a list of preferences
// separated by ':'; its first entry counts). A phone backend answers from the device settings.
#include <functional>
#include <string>
#include <string_view>

namespace mimbelu {

class SystemLocale {
public:
  // The locale set for this run, else the environment's ("" when nothing says).
  static std::string Get();
  // Overrides the environment for the rest of the run; empty goes back to it.
  static void Set(std::string_view locale);

  // The environment's answer, with `lookup` standing in for getenv (tests pass a table).
  static std::string FromEnvironment(const std::function<const char*(const char*)>& lookup);
};

}  // namespace mimbelu
