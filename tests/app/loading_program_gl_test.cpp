// The program's picture of its loading screen: taken half-way through the load, so the bar is
// part filled (pink on the left, its pale track on the right) over the screen's wallpaper.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

namespace fs = std::filesystem;

TEST(LoadingProgram, ThePictureOfTheLoadingScreenShowsItsBarPartFilled) {
  const fs::path dir = fs::temp_directory_path() / ("mimbelu_loading_shot_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "loading.png";
  const std::string cmd = std::string("LSAN_OPTIONS=detect_leaks=0 '") + MIMBELU_BINARY + "' --data-dir '" +
                          (dir / "data").string() + "' --locale en_US --screenshot-loading '" + file.string() +
                          "' > '" + (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(cmd.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && !fs::exists(file)) GTEST_SKIP() << "no display";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const fs::path assets = AssetsDir::Get();
  AssetsDir::Set(dir);
  Resources::ClearCache();
  const auto shot = Resources::Load<Texture>("loading");
  AssetsDir::Set(assets);
  Resources::ClearCache();
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 1366);
  ASSERT_EQ(shot->height(), 768);
  // The bar lies 150 units below the middle, 560 wide: its fill starts at x 407.
  const int y = 768 / 2 - 150;
  const Color start = shot->GetPixel(430, y), end = shot->GetPixel(940, y), wall = shot->GetPixel(60, 700);
  EXPECT_GT(start.r, 0.85f);
  EXPECT_LT(start.g, 0.65f) << "the filled part is the level bar's pink";
  EXPECT_GT(end.g, 0.75f) << "the end of the bar is still its pale track";
  EXPECT_LT(end.r, 0.93f);
  EXPECT_GT(wall.r, 0.9f) << "the wallpaper is light";
  fs::remove_all(dir);
}

// A main scene that does not load ends the windowed game with a failure, as a main scene that
// does not build at once does, instead of a loading screen that never ends or a silent exit.
TEST(LoadingProgram, AMainSceneThatDoesNotLoadEndsTheWindowedGameWithAFailure) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const fs::path dir = fs::temp_directory_path() / ("mimbelu_loading_fail_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  Log::Capture log;
  {
    Game game({.dataDir = dir, .logToFile = false, .scenePrefab = "prefabs/no_such_scene", .loadingScreen = true});
    ASSERT_TRUE(game.Open());
    EXPECT_EQ(RunWindowed(game, {}), 1);
    EXPECT_EQ(game.scene(), nullptr);
    EXPECT_TRUE(game.Close());
  }
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  for (const auto& line : log.Lines())
    if (line.level == LogLevel::Error) {
      EXPECT_NE(line.text.find("prefabs/no_such_scene"), std::string::npos) << line.text;
    }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace mimbelu
