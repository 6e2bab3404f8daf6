// The loading screen of the real game: it loads the main scene with a bar that only rises and is
// drawn full, gives way to it, and the main scene's first frame follows; its label speaks the
// player's language; a broken main scene or loading screen ends as a start without one would.
#include <cstdlib>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "app/Game.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/platform/SystemLocale.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/SceneLoad.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/Loader.h"
#include "support/GameFixture.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

constexpr float kStep = 0.02f;

class LoaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    SystemLocale::Set("en_US");
    // A few pieces a frame keep the test short while the bar still takes many frames.
    SceneLoad::SetPacing({.piecesPerFrame = 16});
  }
  void TearDown() override {
    SceneLoad::SetPacing({});
    SystemLocale::Set("en_US");
  }
  static Loader* RunningLoader(Game& game) {
    return game.loading() && game.scene() ? game.scene()->FindObjectOfType<Loader>() : nullptr;
  }
  // Runs frames as the window does until the loading screen is gone; every value its bar was given.
  static std::vector<float> LoadThrough(Game& game, int most = 2000) {
    std::vector<float> bar;
    if (Loader* loader = RunningLoader(game); loader && loader->barra) {
      loader->barra->onValueChanged.AddListener([&bar](float v) { bar.push_back(v); });
      bar.push_back(loader->barra->value());
    }
    for (int i = 0; i < most && game.loading(); ++i) {
      game.scene()->Frame(kStep);
      game.AfterFrame();
    }
    return bar;
  }
};

TEST_F(LoaderTest, TheBarRisesToFullThenTheMainSceneTakesOverAndStartsOnTheNextFrame) {
  GameFixture g("loader_through");
  ASSERT_TRUE(g.Boot({.loadingScreen = true}));
  ASSERT_TRUE(g.game().loading());
  Scene* loading = g.game().scene();
  EXPECT_EQ(ControlVariables::instance, nullptr) << "the main scene is not built at once";
  EXPECT_NE(loading->Find("Loader"), nullptr);

  const std::vector<float> bar = LoadThrough(g.game());
  ASSERT_FALSE(g.game().loading());
  ASSERT_NE(g.game().scene(), nullptr);
  ASSERT_GT(bar.size(), 20u) << "the bar moves over many frames";
  EXPECT_EQ(bar.front(), 0.0f);
  EXPECT_EQ(bar.back(), 100.0f) << "the full bar is drawn before the change";
  for (size_t i = 1; i < bar.size(); ++i) ASSERT_GE(bar[i], bar[i - 1]) << "value " << i;

  Scene& main = g.scene();
  EXPECT_NE(&main, loading);
  EXPECT_EQ(main.FindObjectOfType<Loader>(true), nullptr);
  EXPECT_EQ(main.Find("Loader"), nullptr);
  EXPECT_EQ(Scene::Active(), &main);
  // Woken while the loading screen drew, started by its own first frame.
  ASSERT_NE(ControlVariables::instance, nullptr) << "the managers' instances outlive the loading scene";
  EXPECT_EQ(main.time().frameCount, 0);
  EXPECT_FALSE(Preferences::HasKey("naciofecha"));
  main.Frame(kStep);
  EXPECT_EQ(main.time().frameCount, 1);
  EXPECT_TRUE(Preferences::HasKey("naciofecha")) << "the first start's restore ran";
}

TEST_F(LoaderTest, TheLabelIsInThePlayersLanguageTheStoredChoiceFirst) {
  struct Case {
    const char* locale;
    int stored;  // -1: no choice stored
    const char* text;
  };
  const Case cases[] = {
      {"en_US", -1, "Loading…"},
      {"ja_JP", -1, "よみこみちゅう…"},
      {"ja_JP", 4, "Lädt…"},
      {"xx_XX", -1, "Loading…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.stored));
    SystemLocale::Set(c.locale);
    GameFixture g("loader_text");
    ASSERT_TRUE(g.Boot());  // a first run, whose store takes the choice
    if (c.stored >= 0) Preferences::SetInt("idioma", c.stored);
    g.game().Stop();
    ASSERT_TRUE(g.game().StartWithLoadingScreen());
    g.scene().Frame(kStep);
    Loader* loader = RunningLoader(g.game());
    ASSERT_NE(loader, nullptr);
    ASSERT_TRUE(loader->texto);
    EXPECT_EQ(loader->texto->text, c.text);
  }
}

TEST_F(LoaderTest, ABrokenMainSceneStopsTheGameAndABrokenLoadingScreenIsSkipped) {
  {
    Log::Capture log;
    GameFixture g("loader_no_main");
    ASSERT_TRUE(g.Boot({.scenePrefab = "prefabs/no_such_scene", .loadingScreen = true}));
    LoadThrough(g.game(), 10);
    EXPECT_FALSE(g.game().loading());
    EXPECT_EQ(g.game().scene(), nullptr) << "as when the main scene does not build";
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Lines()[0].text.find("prefabs/no_such_scene"), std::string::npos);
  }
  {
    Log::Capture log;
    GameFixture g("loader_no_screen");
    ASSERT_TRUE(g.Boot({.loadingScreen = true, .loadingPrefab = "prefabs/no_such_screen"}));
    EXPECT_FALSE(g.game().loading());
    ASSERT_NE(ControlVariables::instance, nullptr) << "the main scene is built at once instead";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
  }
}

TEST_F(LoaderTest, TheQuitKeyWhileItLoadsClosesTheGameAndNothingOfTheMainSceneRuns) {
  GameFixture g("loader_close");
  ASSERT_TRUE(g.Boot({.loadingScreen = true}));
  for (int i = 0; i < 5; ++i) {
    g.scene().Frame(kStep);
    g.game().AfterFrame();
  }
  ASSERT_TRUE(g.game().loading());
  EXPECT_FALSE(Application::QuitRequested());
  Input::SetKey(Key::Escape, true);
  g.scene().Frame(kStep);
  Input::SetKey(Key::Escape, false);
  Input::BeginFrame();
  EXPECT_TRUE(Application::QuitRequested());
  Application::ClearQuit();
  g.game().Stop();
  EXPECT_EQ(g.game().scene(), nullptr);
  EXPECT_EQ(ControlVariables::instance, nullptr);
  EXPECT_FALSE(Preferences::HasKey("naciofecha")) << "no start ran";
}

// The JSON is written by tools/gen_loader.py: an edit of one without the other would be lost.
TEST(LoaderLayout, TheCommittedPrefabIsWhatItsGeneratorWrites) {
  const std::string tool = std::string(MIMBELU_FIXTURES_DIR) + "/../../tools/gen_loader.py";
  EXPECT_EQ(std::system(("python3 '" + tool + "' --check").c_str()), 0) << "run tools/gen_loader.py";
}

}  // namespace
}  // namespace mimbelu
