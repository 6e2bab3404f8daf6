#pragma once
// The window's main loop: events → input → one scene frame (which runs the fixed physics steps
// needed to catch up with game time, then the rest of the frame, drawing included) → show.
//
//   Window w;  w.Open({});
//   GLRenderer& r = StartRendering(w, scene);      // renderer + post-draw hooks + audio device
//   RunMainLoop(w, scene, {});                     // until Application::Quit()
//   RunMainLoop(w, scene, {.frames = 30, .screenshot = "shot.png", .fixedDelta = 1 / 30.f});
//   RunMainLoop(w, loading, {.afterFrame = [&] { game.AfterFrame(); return game.scene(); }});
//
// Closing the window, or a quit signal (SIGHUP, SIGINT, SIGTERM), presses the quit key (escape)
// for a frame, so the game says goodbye the way it does on the escape key; if it has not quit a
// second later, the loop ends anyway.
#include <filesystem>
#include <functional>

namespace mimbelu {

class Scene;
class Window;
class GLRenderer;

struct MainLoopOptions {
  int frames = -1;                    // stop after this many frames (-1: until quit)
  std::filesystem::path screenshot;   // saved from the last frame when set
  float fixedDelta = 0;               // > 0: every frame advances exactly this (screenshots)
  bool audio = true;                  // open the sound device
  bool quitOnEscape = false;          // end on the escape key (scenes with no quit of their own)
  // After each frame: the scene to run from the next frame on (a loading screen gives way to the
  // scene it loaded, which then draws in the window); null ends the loop.
  std::function<Scene*()> afterFrame;
  // Set: the screenshot is taken of the first frame this answers true before (and the loop
  // ends after it), instead of the last of `frames`.
  std::function<bool()> screenshotWhen;
};

// Makes the scene draw into the window (and, with `audio`, opens the sound device).
GLRenderer& StartRendering(Window& window, Scene& scene, bool audio = true);
// Returns 0, or 1 when a requested screenshot could not be saved.
int RunMainLoop(Window& window, Scene& scene, const MainLoopOptions& options);

}  // namespace mimbelu
