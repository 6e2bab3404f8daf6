// The window's main loop: a screen with no quit of its own (the widget gallery) ends on the
// escape key; the game's scenes decide for themselves.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"

namespace mimbelu {
namespace {

TEST(MainLoopTest, EscapeEndsTheLoopOnlyWhenAsked) {
  struct Case {
    bool quitOnEscape;
    int64_t framesRun;
  };
  for (const Case c : {Case{true, 1}, Case{false, 30}}) {
    SCOPED_TRACE(c.quitOnEscape);
    Window window;
    WindowOptions w;
    w.width = 160;
    w.height = 90;
    w.hidden = true;
    w.vsync = false;
    ASSERT_TRUE(window.Open(w));
    Scene scene;
    scene.MakeActive();
    scene.CreateObject("Algo");
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    MainLoopOptions loop;
    loop.frames = 30;
    loop.audio = false;
    loop.quitOnEscape = c.quitOnEscape;
    EXPECT_EQ(RunMainLoop(window, scene, loop), 0);
    EXPECT_EQ(Time::frameCount(), c.framesRun);
  }
}

}  // namespace
}  // namespace mimbelu
