// Where the desktop's language comes from: the gettext order of the environment, and --locale.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/SystemLocale.h"

namespace mimbelu {
namespace {

// The order shown is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. LANGUAGE is a colon-separated list whose
// first entry that is not empty counts: ":es:en" gives "es", while ":" has none and falls through
// to LANG.
TEST(SystemLocale, TheFirstVariableSetAndNotEmptyWins) {
  using Env = std::map<std::string, std::string>;
  const struct {
    Env env;
    const char* locale;
  } cases[] = {
      {{}, ""},
      {{{"LANG", "pt_BR.UTF-8"}}, "pt_BR.UTF-8"},
      {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}}, "fr_FR"},
      {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ja_JP"}}, "ja_JP"},
      {{{"LC_ALL", "ja_JP"}, {"LANGUAGE", "zh_TW:zh:en"}}, "zh_TW"},
      {{{"LC_ALL", ""}, {"LANG", "ko_KR"}}, "ko_KR"},
      {{{"LANGUAGE", ""}, {"LANG", "it_IT"}}, "it_IT"},
      {{{"LANGUAGE", ":"}, {"LANG", "it_IT"}}, "it_IT"},
      {{{"LANGUAGE", ":es:en"}, {"LANG", "it_IT"}}, "es"},
      {{{"LANG", "C"}}, "C"},
  };
  for (const auto& c : cases) {
    const std::string got = SystemLocale::FromEnvironment([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      // An unset variable is nullptr and an empty one is "", as with getenv. The pointer stays
      // valid because the map outlives the call.
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got, c.locale) << c.locale;
  }
}

TEST(SystemLocale, ASetLocaleStandsInForTheEnvironmentUntilCleared) {
  // The machine's own value is read first, since it differs between desktops. Set("") lifts the
  // override instead of making the locale empty.
  const std::string environment = SystemLocale::Get();
  SystemLocale::Set("ja_JP");
  EXPECT_EQ(SystemLocale::Get(), "ja_JP");
  SystemLocale::Set("");
  EXPECT_EQ(SystemLocale::Get(), environment);
}

}  // namespace
}  // namespace mimbelu
