// The main scene in a window under whatever GL the machine has (Mesa llvmpipe under xvfb-run
// in CI): a whole frame, the game-logic share of it, draw calls, and resident memory after 600
// frames. Skipped without a display. Run: xvfb-run -a build/h5rel/bench/mimbelu_bench --benchmark_filter=Render
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Game.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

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

struct Session {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("mimbelu_render_bench_" + std::to_string(::getpid()));
  std::unique_ptr<Window> window;
  std::unique_ptr<Game> game;
  GLRenderer* renderer = nullptr;

  bool Start(bool draw) {
    Log::SetQuiet(true);
    std::filesystem::remove_all(dir);
    WallClock::Set(std::make_shared<FakeClock>(DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Utc)));
    if (draw) {
      window = std::make_unique<Window>();
      WindowOptions o;
      o.hidden = true;
      o.vsync = false;  // measure the work, not the display's rate
      if (!window->Open(o)) return false;
    }
    game = std::make_unique<Game>(GameOptions{.dataDir = dir, .logToFile = false});
    if (!game->Open() || !game->Start()) return false;
    if (draw) renderer = &StartRendering(*window, *game->scene(), false);
    game->scene()->Frame(1.0f / 60);
    return true;
  }
  ~Session() {
    if (game) {
      game->Stop();
      game->Close();
    }
    game.reset();
    window.reset();
    std::filesystem::remove_all(dir);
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
