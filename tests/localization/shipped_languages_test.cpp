// The shipped language files, read as the game reads them: the list authored in the main scene,
// loaded through Resources and parsed by LocalizationManager.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/platform/SystemLocale.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "localization/LocalizationManager.h"

namespace mimbelu {
namespace {

// Checks the real language files by loading them the way the game does. The fixture digs the file
// list out of the main scene's JSON, loads each path through Resources, wakes a manager with them
// and turns anything logged on the way into a failure. The tests then compare the parsed languages
// with each other, ask for the keys the game needs in each language, and look for a glyph for each
// character. An asset that is not valid JSON comes back as a discarded value instead of an
// exception.
nlohmann::json ReadAsset(const std::string& file) {
  std::ifstream in(AssetsDir::Get() / file);
  return nlohmann::json::parse(in, nullptr, false);
}

// The languageFiles of the main scene's LocalizationManager.
std::vector<std::string> AuthoredLanguageFiles(const nlohmann::json& node) {
  // A node's own components are looked at before its children. A manager without a list gives an
  // empty result, which the caller above takes as not found, so the search goes on with the next
  // child.
  for (const auto& c : node.value("components", nlohmann::json::array()))
    if (c.value("type", "") == "LocalizationManager") return c.value("languageFiles", std::vector<std::string>{});
  for (const auto& child : node.value("children", nlohmann::json::array()))
    if (auto found = AuthoredLanguageFiles(child); !found.empty()) return found;
  return {};
}

class ShippedLanguages : public ::testing::Test {
protected:
  void SetUp() override {
    Preferences::ResetInMemory();
    SystemLocale::Set("en_US");
    const std::vector<std::string> paths = AuthoredLanguageFiles(ReadAsset("prefabs/main.json"));
    // A fatal failure in SetUp keeps the test body from running, so no test gets to use the
    // manager while it is still null.
    ASSERT_EQ(paths.size(), 9u);
    scene.MakeActive();
    GameObject& go = scene.CreateObject("LocalizationManager");
    auto owned = std::make_unique<LocalizationManager>();
    for (const std::string& path : paths) {
      owned->languageFiles.push_back(Resources::Load<TextAsset>(path));
      ASSERT_TRUE(owned->languageFiles.back()) << path;
    }
    go.AddComponentDeferred(std::move(owned));
    // Capturing starts just before the manager wakes and so covers the reading of the files.
    // Warnings count too: an entry without a key, which parsing merely leaves out, fails here.
    Log::Capture log;
    scene.AwakeTree(go);
    manager = LocalizationManager::instance;
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
  }
  void TearDown() override {
    Preferences::ResetInMemory();
    SystemLocale::Set("");
  }

  Scene scene;
  LocalizationManager* manager = nullptr;
};

TEST_F(ShippedLanguages, NineFilesWithTheSameKeysAndNoEmptyText) {
  ASSERT_EQ(manager->languages.size(), 9u) << "every file parses";
  std::set<int> ids;
  for (const Language& l : manager->languages) {
    ids.insert(l.languageID);
    EXPECT_FALSE(l.languageString.empty()) << l.languageID;
  }
  EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

  const Language* english = nullptr;
  for (const Language& l : manager->languages)
    if (l.languageID == 0) english = &l;
  ASSERT_TRUE(english);
  std::set<std::string> keys;
  // The second half of insert's result is false for a key already in the set, which exposes
  // duplicates.
  for (const auto& e : english->textKeyValueList) EXPECT_TRUE(keys.insert(e.key).second) << "twice: " << e.key;
  for (const Language& l : manager->languages) {
    std::set<std::string> own;
    for (const auto& e : l.textKeyValueList) {
      own.insert(e.key);
      EXPECT_FALSE(e.value.empty()) << l.languageString << " " << e.key;
    }
    // Comparing whole sets catches both a key missing from a translation and one that English
    // lacks.
    EXPECT_EQ(own, keys) << l.languageString;
  }
}

TEST_F(ShippedLanguages, EveryKeyTheCodeAsksForIsThereInEveryLanguage) {
  std::vector<std::string> keys = {"LEVEL",      "Level",          "Health",      "Nutrition",  "Fun",
                                   "Hygiene",    "Quality",        "Price",       "Unlock_buy", "Current",
                                   "Choose_an_item", "Unlock_For",  "Unlock_Now", "days_and",   "Baby_was_born_on",
                                   "Watch_a_trailer_1", "Buy_some_stars", "stars"};
  const nlohmann::json catalogue = ReadAsset("catalogue.json");
  ASSERT_FALSE(catalogue.is_discarded());
  size_t records = 0;
  for (const char* group : {"items", "rooms"})
    for (const auto& record : catalogue.value(group, nlohmann::json::array())) {
      // Names are looked up under a key built from the record, so an item with the id "ball" would
      // need "ball_name" in all nine languages.
      keys.push_back(record.at("id").get<std::string>() + "_name");
      ++records;
    }
  // A missing group reads as an empty array; without this check a renamed group could leave no
  // names to test and still pass.
  ASSERT_GT(records, 0u);
  for (int id = 0; id < 9; ++id) {
    manager->SetCurrentID(id);
    for (const std::string& key : keys) EXPECT_NE(LocalizationManager::GetText(key), "") << id << " " << key;
    // Every "1" of the advert offer is replaced by the reward: no other digit may stand in it.
    const std::string offer = LocalizationManager::GetText("Watch_a_trailer_1");
    EXPECT_NE(offer.find('1'), std::string::npos) << id;
    // A "12" in the text would turn into "272" for a reward of 27, since only the "1" is replaced.
    EXPECT_EQ(offer.find_first_of("023456789"), std::string::npos) << id << " " << offer;
  }
}

// Each language's texts are drawn with real glyphs (no missing-glyph box) by the faces the
// font library picks for that language.
TEST_F(ShippedLanguages, EveryCharacterHasAGlyphInItsLanguage) {
  FontLibrary& fonts = FontLibrary::Get();
  if (!fonts.hasFont() || !fonts.hasFallback()) GTEST_SKIP() << "interface fonts not installed (scripts/setup)";
  for (const Language& l : manager->languages) {
    // The language has to be set before the glyphs are asked for, because it decides which faces
    // are searched.
    fonts.SetLanguage(LocalizationManager::LanguageCode(l.languageID));
    std::set<uint32_t> boxes;
    for (const auto& e : l.textKeyValueList)
      for (const uint32_t cp : FontLibrary::DecodeUtf8(e.value))
        if (fonts.GetGlyph(cp, 16).font < 0) boxes.insert(cp);
    // The set is ordered and holds each character once, so the message gives the number of
    // different characters and the lowest code point.
    EXPECT_TRUE(boxes.empty()) << l.languageString << ": " << boxes.size() << " characters without a glyph, first U+"
                               << std::hex << (boxes.empty() ? 0 : *boxes.begin());
  }
  // The font library is shared by the whole process, so the language is cleared again for later
  // tests.
  fonts.SetLanguage("");
}

}  // namespace
}  // namespace mimbelu
