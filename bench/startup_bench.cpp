// Start-up to the first frame of the main scene: landed at once (Game::Start, then its first
// frame) beside the way the window starts, through the loading screen (its frames, each with a
// slice of the load, until the main scene takes over, then the main scene's first frame).
// Headless, and in a hidden window where every frame is drawn and swapped (no vsync: the work,
// not the display's rate). Each iteration is a cold start: fresh save folder, empty asset cache.
// Counters: the loading screen's frames and pieces, and where the load's time went.
#include <benchmark/benchmark.h>

#include <chrono>
#include <epoxy/gl.h>
#include <memory>

#include "BenchGame.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/resources/SceneLoad.h"
#include "services/Loader.h"

namespace mimbelu {
namespace {

using Clock = std::chrono::steady_clock;

struct StartupRun {
  bool ok = false;
  double seconds = 0;
  int loadingFrames = 0;
  size_t pieces = 0;
  SceneLoadTimes times;
};

// One frame as the main loop runs it: the scene, then (drawing) the swap.
void Frame(Scene& scene, Window* window) {
  scene.Frame(1.0f / 60);
  if (window) window->Swap();
}

StartupRun Landed(Window* window) {
  StartupRun run;
  BenchGame g("mimbelu_startup_bench");
  if (!g.Open()) return run;
  const auto start = Clock::now();
  if (!g.game->Start()) return run;
  if (window) StartRendering(*window, *g.game->scene(), false);
  Frame(*g.game->scene(), window);
  if (window) glFinish();
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.ok = true;
  g.Stop();  // while the window's GL context is still there
  return run;
}

StartupRun ThroughLoadingScreen(Window* window) {
  StartupRun run;
  BenchGame g("mimbelu_startup_bench");
  if (!g.Open()) return run;
  Game& game = *g.game;
  const auto start = Clock::now();
  if (!game.StartWithLoadingScreen() || !game.loading()) return run;
  if (window) StartRendering(*window, *game.scene(), false);
  std::shared_ptr<SceneLoad> load;
  while (game.loading() && run.loadingFrames < 100000) {
    Frame(*game.scene(), window);
    ++run.loadingFrames;
    if (!load)
      if (const Loader* loader = game.scene()->FindObjectOfType<Loader>()) load = loader->loadOp;
    game.AfterFrame();
  }
  if (!game.scene() || game.loading()) return run;
  if (window) StartRendering(*window, *game.scene(), false);
  Frame(*game.scene(), window);
  if (window) glFinish();
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (load) {
    run.pieces = load->piecesDone();
    run.times = load->times();
  }
  run.ok = true;
  g.Stop();
  return run;
}

void Report(benchmark::State& state, const StartupRun& last) {
  state.counters["loadingFrames"] = last.loadingFrames;
  state.counters["pieces"] = static_cast<double>(last.pieces);
  state.counters["prefabMs"] = last.times.prefab * 1e3;
  state.counters["assetsMs"] = last.times.assets * 1e3;
  state.counters["assetPieces"] = last.times.assetPieces;
  state.counters["fieldPieces"] = last.times.fieldPieces;
  state.counters["fieldsMs"] = last.times.fields * 1e3;
  state.counters["wakeMs"] = last.times.wake * 1e3;
}

template <StartupRun (*Start)(Window*)>
void Headless(benchmark::State& state) {
  Log::SetQuiet(true);
  StartupRun last;
  for (auto _ : state) {
    last = Start(nullptr);
    if (!last.ok) return state.SkipWithError("the game did not start");
    state.SetIterationTime(last.seconds);
  }
  Report(state, last);
}

template <StartupRun (*Start)(Window*)>
void Windowed(benchmark::State& state) {
  Log::SetQuiet(true);
  Window window;
  WindowOptions o;
  o.hidden = true;
  o.vsync = false;
  if (!window.Open(o)) return state.SkipWithError("no display (run under xvfb-run)");
  StartupRun last;
  for (auto _ : state) {
    last = Start(&window);
    if (!last.ok) return state.SkipWithError("the game did not start");
    state.SetIterationTime(last.seconds);
  }
  Report(state, last);
}

void BM_StartupLandedHeadless(benchmark::State& state) { Headless<Landed>(state); }
void BM_StartupLoadingScreenHeadless(benchmark::State& state) { Headless<ThroughLoadingScreen>(state); }
void BM_StartupLandedWindowed(benchmark::State& state) { Windowed<Landed>(state); }
void BM_StartupLoadingScreenWindowed(benchmark::State& state) { Windowed<ThroughLoadingScreen>(state); }

BENCHMARK(BM_StartupLandedHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_StartupLoadingScreenHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_StartupLandedWindowed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_StartupLoadingScreenWindowed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
}  // namespace mimbelu
