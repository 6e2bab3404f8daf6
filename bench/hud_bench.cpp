// One interface frame of the full heads-up display, in the real main scene once the scenario
// manager has filled the bars and slid them in: the canvas pass alone (placing every canvas,
// syncing the rect transforms, arranging the grids and filling the draw lists), and the whole
// headless game frame around it. The counter says how many graphics the HUD draws, so a figure
// can be read against what was on screen.
#include <vector>
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "ui/InterfaceManager.h"

namespace mimbelu {
namespace {

struct HudGame : BenchGame {
  explicit HudGame(const char* name) : BenchGame(name) {
    Screen::SetSize(1366, 768);
    if (!Start()) game.reset();
    else game->scene()->Run(1.5, 0.02f);  // the bars are filled and in after one second
  }
};

void BM_HudCanvasPass(benchmark::State& state) {
  HudGame g("mimbelu_hud_bench");
  if (!g.game || !InterfaceManager::instance || !InterfaceManager::instance->LeftBar) {
    state.SkipWithError("the game did not start with its interface layout");
    return;
  }
  CanvasSystem& canvases = g.game->scene()->System<CanvasSystem>();
  std::vector<CanvasItem> items;
  for (Canvas* c : canvases.Canvases()) canvases.Collect(*c, items);
  for (auto _ : state) benchmark::DoNotOptimize(canvases.Build());
  state.counters["graphics"] = static_cast<double>(items.size());
}
BENCHMARK(BM_HudCanvasPass)->Unit(benchmark::kMicrosecond);

void BM_HudGameFrame(benchmark::State& state) {
  HudGame g("mimbelu_hud_frame_bench");
  if (!g.game || !InterfaceManager::instance || !InterfaceManager::instance->LeftBar) {
    state.SkipWithError("the game did not start with its interface layout");
    return;
  }
  Scene& scene = *g.game->scene();
  for (auto _ : state) scene.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_HudGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mimbelu
