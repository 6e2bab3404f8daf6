// The main scene in a window under whatever GL the machine has (Mesa llvmpipe under xvfb-run
// in CI): a whole frame, the game-logic share of it, draw calls, and resident memory after 600
// frames. Skipped without a display. Run: xvfb-run -a build/h5rel/bench/mimbelu_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "app/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GLRenderer.h"

namespace mimbelu {
namespace {

long ResidentKiB() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      in >> kib;
      return kib;
    }
    in.ignore(4096, '\n');
  }
  return 0;
}

struct Session : BenchGame {
  std::unique_ptr<Window> window;
  GLRenderer* renderer = nullptr;

  Session() : BenchGame("mimbelu_render_bench") {}
  bool Start(bool draw) {
    Log::SetQuiet(true);
    if (draw) {
      window = std::make_unique<Window>();
      WindowOptions o;
      o.hidden = true;
      o.vsync = false;  // measure the work, not the display's rate
      if (!window->Open(o)) return false;
    }
    if (!BenchGame::Start()) return false;
    if (draw) renderer = &StartRendering(*window, *game->scene(), false);
    game->scene()->Frame(1.0f / 60);
    return true;
  }
  ~Session() {
    BenchGame::Stop();  // while the window (and its GL context) is still open
    window.reset();
  }
};

// One frame of game logic and drawing, finished on the GPU side (glFinish) as a swap would.
void BM_RenderMainSceneFrame(benchmark::State& state) {
  Session s;
  if (!s.Start(true)) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  for (auto _ : state) {
    s.game->scene()->Frame(1.0f / 60);
    glFinish();
    s.window->Swap();
  }
  state.counters["drawCalls"] = s.renderer->lastFrame().drawCalls;
  state.counters["triangles"] = s.renderer->lastFrame().triangles;
  state.counters["skinnedVerts"] = s.renderer->lastFrame().skinnedVertices;
}
BENCHMARK(BM_RenderMainSceneFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame without a renderer: the game-logic share (components, physics, animators).
void BM_RenderMainSceneLogicOnly(benchmark::State& state) {
  Session s;
  if (!s.Start(false)) {
    state.SkipWithError("the main scene did not start");
    return;
  }
  for (auto _ : state) s.game->scene()->Frame(1.0f / 60);
}
BENCHMARK(BM_RenderMainSceneLogicOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Resident memory after 600 drawn frames, and its growth over the second 300 (a leak shows).
void BM_RenderResidentAfter600Frames(benchmark::State& state) {
  for (auto _ : state) {
    Session s;
    if (!s.Start(true)) {
      state.SkipWithError("no display (run under xvfb-run)");
      return;
    }
    long at300 = 0;
    for (int i = 0; i < 600; ++i) {
      s.game->scene()->Frame(1.0f / 60);
      s.window->Swap();  // as the main loop does: the driver retires the frame's buffers
      if (i == 299) at300 = ResidentKiB();
    }
    glFinish();
    const long at600 = ResidentKiB();
    state.counters["rssMiB"] = at600 / 1024.0;
    state.counters["growthKiB_300_600"] = static_cast<double>(at600 - at300);
  }
}
BENCHMARK(BM_RenderResidentAfter600Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace mimbelu
