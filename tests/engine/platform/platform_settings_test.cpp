// The platform settings file: values by JSON pointer, a damaged or missing file read as empty
// settings with a log line, values of the wrong type reported and skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PlatformSettings.h"

namespace mimbelu {
namespace {

// PlatformSettings is reached through static calls, so what one test loads would still be there
// for the next. Emptying it in TearDown also covers a test that stops early on a failed ASSERT.
class PlatformSettingsTest : public ::testing::Test {
protected:
  void TearDown() override { PlatformSettings::Clear(); }
};

TEST_F(PlatformSettingsTest, ReadsStringsByPointerAndTheStringMembersOfAnObject) {
  ASSERT_TRUE(PlatformSettings::LoadText(R"({"links": {"pilvo": "https://pilvo.com/", "rate": 3},
                                              "adverts": {"enabled": true}})"));
  Log::Capture log;
  EXPECT_EQ(PlatformSettings::String("/links/pilvo"), "https://pilvo.com/");
  EXPECT_EQ(PlatformSettings::String("/links/juegos", "none"), "none");
  EXPECT_EQ(PlatformSettings::String("/links/rate", "none"), "none");  // a number is no address
  EXPECT_TRUE(PlatformSettings::Has("/adverts/enabled"));
  EXPECT_EQ(PlatformSettings::Strings("/links"), (std::map<std::string, std::string>{{"pilvo", "https://pilvo.com/"}}));
  EXPECT_TRUE(PlatformSettings::Strings("/nada").empty());
  EXPECT_TRUE(PlatformSettings::Strings("/links/pilvo").empty());  // not an object
  // Traced: String on "/links/rate" logs one, Strings on "/links" logs one as it skips the number
  // 3, and Strings on "/links/pilvo" logs one. The absent "/links/juegos" and "/nada" add nothing.
  EXPECT_EQ(log.Count(LogLevel::Error), 3);                       // rate twice, the string as an object
  EXPECT_TRUE(log.Contains("/links/rate"));
}

TEST_F(PlatformSettingsTest, ReadsBooleansAndFallsBackOnAnythingElse) {
  ASSERT_TRUE(PlatformSettings::LoadText(R"({"ads": {"testMode": true, "off": false, "word": "true"}})"));
  Log::Capture log;
  EXPECT_TRUE(PlatformSettings::Bool("/ads/testMode", false));
  EXPECT_FALSE(PlatformSettings::Bool("/ads/off", true));
  EXPECT_TRUE(PlatformSettings::Bool("/ads/nada", true));
  EXPECT_FALSE(PlatformSettings::Bool("/ads/word", false));  // a string is no boolean
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("/ads/word"));
}

TEST_F(PlatformSettingsTest, ADamagedTextOrMissingFileLeavesNoSettings) {
  ASSERT_TRUE(PlatformSettings::LoadText(R"({"links": {"pilvo": "https://pilvo.com/"}})"));
  {
    Log::Capture log;
    // The text breaks off inside an object. The failed load must also drop what the earlier load
    // put in, which the empty read after this block shows.
    EXPECT_FALSE(PlatformSettings::LoadText(R"({"links": {"pilvo": )"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
  EXPECT_EQ(PlatformSettings::String("/links/pilvo"), "");
  // Valid JSON, but an array at the top level, so it is refused like damaged text. No capture is
  // open here, so its log lines are not counted below.
  EXPECT_FALSE(PlatformSettings::LoadText("[1, 2]"));
  Log::Capture log;
  EXPECT_FALSE(PlatformSettings::Load("/nonexistent/settings.json"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_FALSE(PlatformSettings::Has("/links"));
  // A JSON pointer that is not empty must start with a slash; a malformed one gives the fallback.
  EXPECT_EQ(PlatformSettings::String("not a pointer", "x"), "x");
}

TEST_F(PlatformSettingsTest, TheShippedFileNamesFourWebLinks) {
  ASSERT_TRUE(PlatformSettings::Load(std::filesystem::path(MIMBELU_ASSETS_DIR) / "settings.json"));
  const auto links = PlatformSettings::Strings("/links");
  for (const char* target : {"pilvo", "facebook", "rate", "juegos"}) {
    ASSERT_TRUE(links.count(target)) << target;
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(links.at(target).rfind("https://", 0), 0u) << target;
  }
}

}  // namespace
}  // namespace mimbelu
