// Cost of the Tweens phase with 1000 running tweens (one per object, a mix of kinds), against a
// baseline loop that sets the same 1000 positions directly.
#include <vector>
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace mimbelu {
namespace {

constexpr int kTweens = 1000;

void BM_Tweens1000(benchmark::State& state) {
  Scene scene;
  std::vector<GameObject*> objects;
  float sink = 0;
  for (int i = 0; i < kTweens; ++i) {
    GameObject& go = scene.CreateObject("T");
    objects.push_back(&go);
    // Long enough never to finish while measured.
    const float forever = 1e9f;
    switch (i % 4) {
      case 0: Tween::Move(go, {10, 0, 0}, forever).Ease(Ease::InOutSine); break;
      case 1: Tween::MoveLocalY(go, 5, forever).Ease(Ease::OutQuad); break;
      case 2: Tween::RotateY(go, 90, forever).Ease(Ease::InOutSine); break;
      case 3: Tween::Value(go, glm::vec2(0), glm::vec2(1, 2), forever, [&sink](glm::vec2 v) { sink += v.x; }); break;
    }
  }
  TweenSystem& tweens = scene.System<TweenSystem>();
  for (auto _ : state) tweens.Tweens(0.016f);
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_Tweens1000)->Unit(benchmark::kMicrosecond);

void BM_SetPositions1000Baseline(benchmark::State& state) {
  Scene scene;
  std::vector<GameObject*> objects;
  for (int i = 0; i < kTweens; ++i) objects.push_back(&scene.CreateObject("T"));
  float t = 0;
  for (auto _ : state) {
    t += 0.016f;
    for (GameObject* go : objects) go->transform().SetPosition({t, 0, 0});
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_SetPositions1000Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mimbelu
