/*
 * Drives a window frame by frame: events go into Input, the elapsed time is measured, the scene
 * runs and the result is shown, after which the loop decides whether to go on. afterFrame may hand
 * over another scene, which StartRendering ties to the same window before its first frame. Input
 * must begin its frame before events are polled, and the mapper must end its own before the scene
 * runs, since that publishes the touches.
 */
#include "engine/platform/MainLoop.h"

#include <SDL.h>
#include <algorithm>
#include <fmt/format.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/InputMapper.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/Window.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/GLRenderer.h"

namespace mimbelu {

GLRenderer& StartRendering(Window& window, Scene& scene, bool audio) {
  GLRenderer& r = scene.System<GLRenderer>();
  // The hook refers to the window without owning it, so the window must outlive the renderer's
  // drawing.
  r.postDraw = [&window] { window.RunPostDrawHooks(); };
  if (audio) AudioEngine::Get().OpenDevice();
  return r;
}

int RunMainLoop(Window& window, Scene& first, const MainLoopOptions& o) {
  Scene* scene = &first;
  StartRendering(window, *scene, o.audio);
  InputMapper input;
  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  int closingFrames = -1;  // frames since the window was closed
  bool saved = o.screenshot.empty();
  bool lastFrame = false;
  for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
    Input::BeginFrame();
    input.BeginFrame();
    const bool close = window.PollEvents(input) || QuitSignals::Received() != 0;
    input.EndFrame();
    if (close && closingFrames < 0) {
      closingFrames = 0;
      Input::SetKey(Key::Escape, true);
    } else if (closingFrames >= 0) {
      Input::SetKey(Key::Escape, false);
      // The press is frame 0, so the loop gives up on the 61st frame after it, about a second at
      // 60 frames a second.
      if (++closingFrames > 60) break;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>((now - last) / freq);
    last = now;
    if (o.fixedDelta > 0) dt = o.fixedDelta;
    // The limits apply to fixedDelta too. After a stall of 2 s the game advances by 0.25 s.
    dt = std::clamp(dt, 1e-4f, 0.25f);
    const bool shoot = o.screenshotWhen ? !lastFrame && o.screenshotWhen() : frame + 1 == o.frames;
    if (shoot && !o.screenshot.empty()) {
      lastFrame = true;
      const auto file = o.screenshot;
      ScreenCapture::Request([file, &saved](std::shared_ptr<Texture> t) {
        saved = t && ScreenCapture::SaveImage(*t, file);
        if (saved) Log::Message(fmt::format("Screenshot saved to {}", file.string()));
      });
    }
    scene->Frame(dt);
    window.Swap();
    if (lastFrame && o.screenshotWhen) break;
    if (o.afterFrame) {
      Scene* next = o.afterFrame();
      if (!next) break;
      // The sound device belongs to the whole run, so a change of scene does not open it again.
      if (next != scene) StartRendering(window, *next, false);
      scene = next;
    }
    if (Application::QuitRequested()) break;
    if (o.quitOnEscape && Input::GetKeyDown(Key::Escape)) break;
  }
  AudioEngine::Get().CloseDevice();
  return saved ? 0 : 1;
}

}  // namespace mimbelu
