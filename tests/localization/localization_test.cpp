// The language lookup: reading language files, choosing the language, GetText, the language
// change and the three localized label components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/SystemLocale.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "localization/LocalizationUIText.h"
#include "support/LanguageFixture.h"

namespace mimbelu {
namespace {

// Tests the language lookup from the bottom up: locale codes to language numbers, parsing of
// single files, then a live manager with labels. The parsing tests call static functions on
// literal XML. The later ones go through the fixture, whose Start builds a scene with a manager,
// whose AddLabel hangs a label in it, and whose Frame lets the label run its own Start.
// Preferences, the system locale and the manager's instance are static state, so each start has to
// follow the setting of the store and the locale it should see.
TEST(LanguageIDForLocale, MapsTheLanguageCodeAndIgnoresTheRest) {
  const struct {
    const char* locale;
    int id;
  } cases[] = {
      {"pt_BR.UTF-8", 6}, {"pt_PT", 6},    {"zh_TW", 3},       {"zh_CN.UTF-8", 3}, {"zh-Hant", 3},
      {"ja", 1},          {"ja_JP.eucJP", 1}, {"JA_jp", 1},    {"ko_KR.UTF-8", 2}, {"de_DE@euro", 4},
      {"fr_CA", 5},       {"es_MX", 7},    {"it_IT", 8},       {"en_US.UTF-8", 0}, {"en", 0},
      {"C", 0},           {"POSIX", 0},    {"C.UTF-8", 0},     {"", 0},            {"nl_NL", 0},
      {"jav_ID", 0},      {"p", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LocalizationManager::LanguageIDForLocale(c.locale), c.id) << c.locale;
}

TEST(ParseLanguage, RefusesFilesItCannotUseWithTheirNameAndLine) {
  const struct {
    const char* title;
    const char* xml;
    const char* message;
  } cases[] = {
      {"tags mismatch", "<?xml version=\"1.0\"?>\n<Language ID=\"0\" LANG=\"x\">\n  <Text key=\"a\">b</Txt>\n</Language>\n",
       "bad.xml:3"},
      {"not XML at all", "just words", "bad.xml:1"},
      {"empty file", "", "bad.xml:1"},
      {"root not Language", "<Lang ID=\"0\" LANG=\"x\"/>", "bad.xml:1: the root element is <Lang>"},
      {"no ID", "\n<Language LANG=\"x\"><Text key=\"a\">b</Text></Language>", "bad.xml:2: <Language> has no ID"},
      {"ID not a number", "<Language ID=\"five\" LANG=\"x\"/>", "ID \"five\" is not a whole number"},
      {"ID with a tail", "<Language ID=\"5x\" LANG=\"x\"/>", "ID \"5x\" is not a whole number"},
      {"no LANG", "<Language ID=\"4\"><Text key=\"a\">b</Text></Language>", "<Language> has no LANG"},
  };
  for (const auto& c : cases) {
    Language language;
    std::string error;
    EXPECT_FALSE(LocalizationManager::ParseLanguage(c.xml, "bad.xml", language, error)) << c.title;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.title << ": " << error;
  }
}

// The element's name does not matter, only its key: <Other> is taken like <Text>. Entities are
// decoded, CDATA is kept as it stands, and an element without content remains an entry with an
// empty value. That is why four entries are expected although the root also holds a comment.
TEST(ParseLanguage, ReadsEveryChildElementInOrder) {
  Language language;
  std::string error;
  ASSERT_TRUE(LocalizationManager::ParseLanguage(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Language ID=\"3\" LANG=\"简体中文\">\n"
      "  <!-- a comment is no entry -->\n"
      "  <Text key=\"stars\">星星</Text>\n"
      "  <Other key=\"amp\">Tom &amp; Jerry</Other>\n"
      "  <Text key=\"cdata\"><![CDATA[<b>]]></Text>\n"
      "  <Text key=\"empty\"></Text>\n"
      "</Language>\n",
      "zh.xml", language, error))
      << error;
  EXPECT_EQ(language.languageID, 3);
  EXPECT_EQ(language.languageString, "简体中文");
  ASSERT_EQ(language.textKeyValueList.size(), 4u);
  const char* keys[] = {"stars", "amp", "cdata", "empty"};
  const char* values[] = {"星星", "Tom & Jerry", "<b>", ""};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(language.textKeyValueList[i].key, keys[i]);
    EXPECT_EQ(language.textKeyValueList[i].value, values[i]);
  }
}

TEST(ParseLanguage, AnEntryWithoutKeyIsLeftOutAndTheRestKept) {
  Language language;
  std::string error;
  Log::Capture log;
  ASSERT_TRUE(LocalizationManager::ParseLanguage(
      "<Language ID=\"0\" LANG=\"x\">\n<Text key=\"a\">1</Text>\n<Text kee=\"b\">2</Text>\n<Text key=\"c\">3</Text>\n"
      "</Language>",
      "en.xml", language, error));
  ASSERT_EQ(language.textKeyValueList.size(), 2u);
  EXPECT_EQ(language.textKeyValueList[1].key, "c");
  EXPECT_TRUE(log.Contains("en.xml:3"));
}

class LocalizationTest : public ::testing::Test {
protected:
  void SetUp() override {
    Preferences::ResetInMemory();
    SystemLocale::Set("en_US.UTF-8");
  }
  // The store and the locale outlive the test object, so both are put back for whichever test runs
  // next.
  void TearDown() override {
    scene.reset();
    Preferences::ResetInMemory();
    SystemLocale::Set("");
  }

  // A fresh scene with a manager reading `files` (a restart keeps the store).
  LocalizationManager* Start(std::vector<std::shared_ptr<TextAsset>> files = FixtureLanguages()) {
    // The old scene goes before the new one is made, so the managers of two starts never exist
    // side by side.
    scene.reset();
    scene = std::make_unique<Scene>();
    scene->MakeActive();
    GameObject& go = scene->CreateObject("LocalizationManager");
    auto owned = std::make_unique<LocalizationManager>();
    // The list must be filled before AwakeTree runs, because the tests expect the languages to be
    // loaded as soon as Start returns.
    owned->languageFiles = std::move(files);
    go.AddComponentDeferred(std::move(owned));
    scene->AwakeTree(go);
    return LocalizationManager::instance;
  }

  // A label object; its Start runs at the next frame.
  template <class Label>
  Text* AddLabel(const std::string& key, const std::string& shown = "") {
    // The key is set right after the label is added, which is early enough because the label first
    // looks it up at its Start in the next frame. A test therefore has to call Frame before it
    // reads the returned widget.
    GameObject& go = scene->CreateObject("Label " + key);
    Text* text = go.AddComponent<Text>();
    text->text = shown;
    go.AddComponent<Label>()->key = key;
    return text;
  }
  void Frame() { scene->Frame(0.02f); }

  std::unique_ptr<Scene> scene;
};

// The pair of stored 0 and "de_DE" shows that a stored 0 is a real choice and not the same as
// nothing stored: the result is 0, not German's 4.
TEST_F(LocalizationTest, TheStoredChoiceElseTheSystemLanguagePicksTheLanguage) {
  const struct {
    int stored;  // -1: nothing stored
    const char* system;
    int id;
  } cases[] = {
      {-1, "pt_BR.UTF-8", 6}, {-1, "en_US.UTF-8", 0}, {-1, "C", 0}, {-1, "ja_JP", 1}, {7, "ja_JP", 7}, {0, "de_DE", 0},
  };
  for (const auto& c : cases) {
    Preferences::ResetInMemory();
    if (c.stored >= 0) Preferences::SetInt("idioma", c.stored);
    SystemLocale::Set(c.system);
    EXPECT_EQ(Start()->currentLanguageID, c.id) << c.stored << " " << c.system;
  }
}

TEST_F(LocalizationTest, AChosenLanguageIsStoredAndWinsAtTheNextStart) {
  SystemLocale::Set("ja_JP");
  LocalizationManager* manager = Start();
  EXPECT_EQ(manager->currentLanguageID, 1);
  // Picking the system's language must not store it, or a later change of the system language
  // would go unnoticed.
  EXPECT_FALSE(Preferences::HasKey("idioma"));
  manager->SetCurrentID(7);
  EXPECT_EQ(Preferences::GetInt("idioma"), 7);
  // The locale is still "ja_JP" here, so 7 can only come from the store, which Start leaves alone.
  EXPECT_EQ(Start()->currentLanguageID, 7);
  EXPECT_EQ(LocalizationManager::GetText("Level"), "Niv");
}

TEST_F(LocalizationTest, GetTextAnswersTheCurrentLanguageOrNothing) {
  EXPECT_EQ(LocalizationManager::GetText("Level"), "") << "no manager";
  LocalizationManager* manager = Start();
  ASSERT_EQ(manager->languages.size(), 2u);
  EXPECT_EQ(LocalizationManager::GetText("Level"), "Lvl");
  EXPECT_EQ(LocalizationManager::GetText("level"), "") << "keys are case-sensitive";
  EXPECT_EQ(LocalizationManager::GetText("Nope"), "");
  manager->SetCurrentID(7);
  EXPECT_EQ(LocalizationManager::GetText("Level"), "Niv");
  EXPECT_EQ(LocalizationManager::GetText("Health"), "") << "Spanish lacks it; no other language fills in";
  // Switching to a language without a file is accepted; lookups then answer with an empty string
  // instead of staying with the previous language.
  manager->SetCurrentID(2);
  EXPECT_EQ(LocalizationManager::GetText("Level"), "") << "no file of that language";
}

// Both files carry ID 0. For "k" the order decides twice: the first entry within file a wins, and
// file a wins over file b. Only "extra", which a lacks, is answered from b.
TEST_F(LocalizationTest, TheFirstOfADuplicateKeyWinsAndASecondFileOfAnIDFillsIn) {
  Start({FixtureText("a", "<Language ID=\"0\" LANG=\"A\"><T key=\"k\">first</T><T key=\"k\">second</T></Language>"),
         FixtureText("b", "<Language ID=\"0\" LANG=\"B\"><T key=\"k\">other file</T><T key=\"extra\">from b</T>"
                          "</Language>")});
  EXPECT_EQ(LocalizationManager::GetText("k"), "first");
  EXPECT_EQ(LocalizationManager::GetText("extra"), "from b");
}

TEST_F(LocalizationTest, ABrokenFileIsLoggedWithItsNameAndLineAndTheOthersLoad) {
  Log::Capture log;
  LocalizationManager* manager =
      Start({FixtureLanguage("en"), FixtureText("lang/ko", "<?xml version=\"1.0\"?>\n<Language ID=\"2\" LANG=\"ko\">\n"
                                                           "<Text key=\"Level\">레벨</Txt>\n</Language>\n"),
             nullptr, FixtureText("lang/de", "<Language LANG=\"Deutsch\"/>"), FixtureLanguage("es")});
  EXPECT_EQ(manager->languages.size(), 2u);
  EXPECT_TRUE(log.Contains("lang/ko.xml:3")) << "name and line";
  EXPECT_TRUE(log.Contains("lang/de.xml:1: <Language> has no ID"));
  // The two errors are the mismatched tag and the missing ID; the null entry in the list is passed
  // over without an error of its own.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(LocalizationManager::GetText("Level"), "Lvl");
  manager->SetCurrentID(7);
  EXPECT_EQ(LocalizationManager::GetText("Level"), "Niv");
}

TEST_F(LocalizationTest, ListenersHearTheChangeAfterTheLanguageSwitched) {
  LocalizationManager* manager = Start();
  std::vector<std::string> heard;
  // The listener looks a text up instead of just counting calls: hearing "Niv" and not "Lvl"
  // proves that the switch was complete before anyone was told. The second call with the same ID
  // must be announced as well.
  LocalizationManager::OnCambioDeIdioma.Subscribe([&] { heard.push_back(LocalizationManager::GetText("Level")); });
  manager->SetCurrentID(7);
  manager->SetCurrentID(7);
  EXPECT_EQ(heard, (std::vector<std::string>{"Niv", "Niv"}));
}

TEST_F(LocalizationTest, LabelsFollowTheLanguage) {
  LocalizationManager* manager = Start();
  Text* label = AddLabel<LocalizationUIText>("Choose_an_item", "authored text");
  Text* missing = AddLabel<LocalizationUIText>("Health");
  Frame();
  // The label's Start replaces whatever text was authored on the widget.
  EXPECT_EQ(label->text, "Pick one");
  EXPECT_EQ(missing->text, "Health");
  manager->SetCurrentID(7);
  EXPECT_EQ(label->text, "Elige uno");
  EXPECT_EQ(missing->text, "") << "a key the language lacks shows nothing";
}

// One label is destroyed before the change and another in the middle of it, by a listener that
// runs ahead of the labels. The labels created before and after them must still be updated, so the
// round of calls has to cope with a subscriber vanishing while it is under way.
TEST_F(LocalizationTest, ADestroyedLabelDoesNotStopTheOthersBeingTold) {
  LocalizationManager* manager = Start();
  Text* first = AddLabel<LocalizationUIText>("Choose_an_item");
  Text* gone = AddLabel<LocalizationUIText>("Level");
  Text* during = AddLabel<LocalizationUIText>("Unlock_Now");
  Text* last = AddLabel<LocalizationUITextAD>("Watch_a_trailer_1");
  // Told before the labels (they subscribe at their Start): removes one while the change is told.
  LocalizationManager::OnCambioDeIdioma.Subscribe([&] { scene->DestroyImmediate(&during->gameObject()); });
  Frame();
  scene->DestroyImmediate(&gone->gameObject());
  manager->SetCurrentID(7);
  EXPECT_EQ(first->text, "Elige uno");
  EXPECT_EQ(last->text, "Anuncio: ¡20 estrella!");
  EXPECT_EQ(scene->Find("Label Level"), nullptr);
}

// The reward is 20 plus the adverts watched, so 7 stored gives 27 and nothing stored gives 20.
// Each "1" of the text is replaced in a single pass: "1+1" with 11 watched becomes "31+31", and
// the new digits are not searched again.
TEST_F(LocalizationTest, TheAdvertLabelPutsTheRewardWhereverItsTextHasAOne) {
  const struct {
    int watched;  // -1: nothing stored
    const char* text;
    const char* shown;
  } cases[] = {
      {7, "Win 1 stars, 1 more!", "Win 27 stars, 27 more!"},
      {-1, "Watch: 1 ★", "Watch: 20 ★"},
      {7, "No number here", "No number here"},
      {11, "1+1", "31+31"},  // the reward's own "1" is not replaced again
      {7, "", ""},
      {0, "ほし 1こ", "ほし 20こ"},
  };
  for (const auto& c : cases) {
    Preferences::ResetInMemory();
    if (c.watched >= 0) Preferences::SetInt("anunciosVistos", c.watched);
    LocalizationManager* manager =
        Start({FixtureText("ad", std::string("<Language ID=\"0\" LANG=\"x\"><T key=\"ad\">") + c.text + "</T></Language>")});
    Text* label = AddLabel<LocalizationUITextAD>("ad");
    Frame();
    EXPECT_EQ(label->text, c.shown) << c.text;
    // The reward is read again at a change: one more advert watched shows one more star.
    Preferences::SetInt("anunciosVistos", c.watched < 0 ? 1 : c.watched + 1);
    // Choosing the language already in use still tells the labels, which is what makes them read
    // the count again. With 7 watched, 8 is now stored and the label shows 28, which is 21 + 7.
    manager->SetCurrentID(0);
    EXPECT_EQ(label->text, LocalizationUITextAD::ConRecompensa(c.text, c.watched < 0 ? 21 : 21 + c.watched)) << c.text;
  }
  // The sum is made in 64 bits because 20 + 2147483647 does not fit a 32-bit int.
  EXPECT_EQ(LocalizationUITextAD::ConRecompensa("1", int64_t{20} + 2147483647), "2147483667") << "no overflow";
}

// What the widget shows at the label's Start decides: "250 ★" is left alone for good, while an
// empty widget is filled and then follows the language.
TEST_F(LocalizationTest, ABuyLabelShowingATextAtStartIsNeverChanged) {
  LocalizationManager* manager = Start();
  Text* price = AddLabel<LocalizationUITextBuy>("Unlock_Now", "250 ★");
  Text* empty = AddLabel<LocalizationUITextBuy>("Unlock_Now");
  Frame();
  EXPECT_EQ(price->text, "250 ★");
  EXPECT_EQ(empty->text, "Free");
  manager->SetCurrentID(7);
  EXPECT_EQ(price->text, "250 ★");
  EXPECT_EQ(empty->text, "Gratis") << "its own text follows the language";
  // A text written from outside is kept at the next change, and clearing the widget hands it back
  // to the label. Code that sets a price on such a label relies on this.
  empty->text = "90 ★";  // the shop writes a price on it
  manager->SetCurrentID(0);
  EXPECT_EQ(empty->text, "90 ★");
  empty->text.clear();
  manager->SetCurrentID(7);
  EXPECT_EQ(empty->text, "Gratis");
}

TEST_F(LocalizationTest, ALabelWithoutATextWidgetWarnsAndDoesNothing) {
  LocalizationManager* manager = Start();
  GameObject& go = scene->CreateObject("Sin texto");
  go.AddComponent<LocalizationUIText>()->key = "Level";
  Log::Capture log;
  Frame();
  manager->SetCurrentID(7);
  // One warning in all, although the label passes through both its Start and a language change.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("\"Level\" has no Text widget"));
}

}  // namespace
}  // namespace mimbelu
