#pragma once
// The windowed program: the game in an SDL window with sound, or a screenshot of the real
// scene after N frames (for tests and the README picture).
//
//   return RunWindowed(game, {});                                  // play until quit
//   return RunWindowed(game, {.screenshot = "shot.png", .frames = 60});
//   return RunWindowed(game, {.screenshot = "loading.png", .loadingScreenShot = true});
#include <filesystem>

namespace mimbelu {

class Game;

struct WindowedOptions {
  std::filesystem::path screenshot;  // set: render `frames` frames hidden, save, exit
  int frames = 60;
  int width = 1366;
  int height = 768;
  bool quitOnEscape = false;  // a screen with no quit of its own (the widget gallery)
  // With screenshot: the picture is of the loading screen once its bar is half full (the game
  // must start with its loading screen); `frames` is not used.
  bool loadingScreenShot = false;
};

// 0 on a normal end; 1 when the window cannot open (no display included: the game never runs
// unseen), the game does not start or the screenshot cannot be saved (the reason is logged).
int RunWindowed(Game& game, const WindowedOptions& options);

}  // namespace mimbelu
