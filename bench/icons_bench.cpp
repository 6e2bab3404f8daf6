// The interface's pictures: a drawn icon, a drawn room picture and a mask shape (headless, what a
// start without a window pays), and one item photographed offscreen (what the window start pays
// per record, 61 of them).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/PrefabSnapshot.h"
#include "engine/ui/Icons.h"

namespace mimbelu {
namespace {

void BM_IconsDrawTongue128(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeDrawing("tongue", 128));
}
BENCHMARK(BM_IconsDrawTongue128)->Unit(benchmark::kMillisecond);

void BM_IconsDrawRoomPicture320x180(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeRoomPicture({0.97f, 0.86f, 0.9f, 1}, 320, 180));
}
BENCHMARK(BM_IconsDrawRoomPicture320x180)->Unit(benchmark::kMillisecond);

void BM_IconsMaskFace64(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeIcon("face_smile", 64));
}
BENCHMARK(BM_IconsMaskFace64)->Unit(benchmark::kMillisecond);

void BM_IconsPhotographBottle(benchmark::State& state) {
  Log::SetQuiet(true);
  Window window;
  WindowOptions o;
  o.hidden = true;
  o.vsync = false;
  if (!window.Open(o)) {
    state.SkipWithError("no display");
    return;
  }
  PrefabSnapshot::SetAvailable(true);
  {
    PrefabSnapshot shots;
    for (auto _ : state) benchmark::DoNotOptimize(shots.Render("prefabs/items/biberon", {}));
  }
  PrefabSnapshot::SetAvailable(false);
}
BENCHMARK(BM_IconsPhotographBottle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mimbelu
