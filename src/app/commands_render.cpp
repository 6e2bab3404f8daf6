// Runner commands of the window side: a screenshot of the running scene, and what each audio
// source is playing.
#include <fmt/format.h>
#include <memory>

#include "app/RunnerWindow.h"
#include "app/ScenarioCommand.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Scene.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/PrefabSnapshot.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/GLRenderer.h"

namespace mimbelu {

// The runner is headless; a picture (screenshot, icons) opens a hidden window the first time (a
// display is needed, e.g. under xvfb-run) and keeps it for the rest of the run. One window, so
// everything drawn offscreen lives in one GL context.
Window* RunnerWindow() {
  static std::unique_ptr<Window> w;
  if (!w) {
    auto made = std::make_unique<Window>();
    WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    if (!made->Open(o)) return nullptr;
    w = std::move(made);
    PrefabSnapshot::SetAvailable(true);  // the records' pictures drawn as stand-ins are photographed now
  }
  return w.get();
}

MIMBELU_SCENARIO_COMMAND(screenshot, "screenshot", "screenshot FILE",
                         "draw the next frame in a hidden window (needs a display) and save it as .png or .jpg") {
  if (args.size() != 1) return ctx.Fail("usage: screenshot FILE");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  Window* window = RunnerWindow();
  if (!window) return ctx.Fail("no display to draw on (run under xvfb-run)");
  if (!scene->FindSystem<GLRenderer>()) StartRendering(*window, *scene, false);
  bool saved = false;
  const std::string file = args[0];
  ScreenCapture::Request([&](std::shared_ptr<Texture> frame) { saved = frame && ScreenCapture::SaveImage(*frame, file); });
  ctx.RunFrames(1);
  if (!saved) return ctx.Fail("the frame could not be saved to " + file);
  ctx.Result(file);
}

MIMBELU_SCENARIO_COMMAND(audio, "audio", "audio",
                         "what each audio source is playing: object, clip, position, group, gain") {
  if (!ctx.RequireScene()) return;
  const auto voices = AudioEngine::Get().Voices();
  if (voices.empty()) return ctx.Result("silence");
  std::string out;
  for (const auto& v : voices) {
    if (!out.empty()) out += "; ";
    out += fmt::format("{} {}{} {:.2f}s {} gain {:.2f}{}{}", v.object, v.clip, v.oneShot ? " (one-shot)" : "",
                       v.time, v.group.empty() ? "-" : v.group, v.gain, v.loop ? " loop" : "", v.paused ? " paused" : "");
  }
  ctx.Result(out);
}

}  // namespace mimbelu
