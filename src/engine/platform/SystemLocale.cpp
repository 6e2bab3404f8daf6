/*
 * Finds the locale name for this run: an override that is not empty wins, otherwise the
 * environment variables are tried in order and the first useful one is returned as written,
 * encoding suffix included.
 */
#include "engine/platform/SystemLocale.h"

#include <cstdlib>

namespace mimbelu {
namespace {
std::string& Override() {
  static std::string locale;
  return locale;
}
}  // namespace

std::string SystemLocale::Get() {
  if (!Override().empty()) return Override();
  return FromEnvironment([](const char* name) { return std::getenv(name); });
}

void SystemLocale::Set(std::string_view locale) { Override() = std::string(locale); }

std::string SystemLocale::FromEnvironment(const std::function<const char*(const char*)>& lookup) {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = lookup(variable);
    if (!value || !*value) continue;
    std::string_view v(value);
    if (std::string_view(variable) == "LANGUAGE") {
      // "fr_CA:fr:en": the first preference that names something.
      while (!v.empty() && v.front() == ':') v.remove_prefix(1);
      v = v.substr(0, v.find(':'));
      // A LANGUAGE of "::" is set but names nothing, so the search goes on to LC_ALL.
      if (v.empty()) continue;
    }
    return std::string(v);
  }
  return {};
}

}  // namespace mimbelu
