// The trailer advert in a real window: it is filmed (no failure), and while it plays the keys
// and the pointer go to it alone — escape and the close button end it as skipped, a click
// elsewhere does nothing, and none of it reaches the game's input; afterwards escape is the
// game's quit key again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/InputMapper.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/ui/TrailerAds.h"

namespace mimbelu {
namespace {

void Push(Uint32 type, int x = 0, int y = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST(TrailerAdsGlTest, WhileItPlaysEscapeAndThePointerAreTheTrailersAlone) {
  Window window;
  WindowOptions w;
  w.width = 960;
  w.height = 540;
  w.hidden = true;
  w.vsync = false;
  if (!window.Open(w)) GTEST_SKIP() << "no display";
  Scene scene;
  scene.MakeActive();
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>();
  cam.transform().localPosition = {10, 3, 0};
  cam.transform().LookAt({0, 3, 0});
  scene.CreateObject("Objetivo").transform().localPosition = {0, 3, 0};
  StartRendering(window, scene, false);

  TrailerOptions o;
  o.targets = {"Objetivo"};
  o.coolDownSeconds = 0;
  TrailerAds ads(o);
  std::vector<ShowResult> results;
  InputMapper input;
  bool gameSawEscape = false, gameSawPointer = false;
  const auto frame = [&] {
    Input::BeginFrame();
    input.BeginFrame();
    window.PollEvents(input);
    input.EndFrame();
    gameSawEscape = gameSawEscape || Input::GetKeyDown(Key::Escape);
    gameSawPointer = gameSawPointer || Input::GetPointerDown();
    scene.Frame(0.05f);
    window.Swap();
  };
  const auto show = [&] { return ads.Show("rewardedVideoZone", [&](ShowResult r) { results.push_back(r); }); };

  ASSERT_TRUE(show());
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_TRUE(results.empty()) << "the trailer was filmed: no failure";
  Push(SDL_MOUSEBUTTONDOWN, 480, 270);
  Push(SDL_MOUSEBUTTONUP, 480, 270);
  frame();
  frame();
  EXPECT_TRUE(results.empty()) << "a click in the middle closes nothing";
  Push(SDL_KEYDOWN);
  Push(SDL_KEYUP);
  frame();
  frame();
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
  EXPECT_FALSE(gameSawEscape) << "escape closed the trailer, not the game";
  EXPECT_FALSE(gameSawPointer);

  // The close button, near the top-right corner of the window.
  ASSERT_TRUE(show());
  frame();
  Push(SDL_MOUSEBUTTONDOWN, 960 - 35, 35);
  Push(SDL_MOUSEBUTTONUP, 960 - 35, 35);
  frame();
  frame();
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Skipped}));
  EXPECT_FALSE(gameSawPointer);

  // With no trailer on screen the keys are the game's again.
  Push(SDL_KEYDOWN);
  frame();
  EXPECT_TRUE(gameSawEscape);
  Input::Reset();
}

}  // namespace
}  // namespace mimbelu
