// Cost of instantiating a 100-object prefab (a room set or the interface layout is of that
// size), against building the same tree by hand with CreateObject/AddComponent as the baseline.
// The prefab has one reflected component per object, each with numbers, a vector and a
// reference to another object of the tree, so field setting and path lookups are included.
#include <string>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/resources/Prefab.h"

namespace mimbelu {

class BenchProbe : public Component {
  MIMBELU_COMPONENT(BenchProbe, Component)
  float velocidad = 0;
  int cuantos = 0;
  glm::vec3 punto{0.0f};
  Ref<GameObject> objetivo;
};

MIMBELU_REFLECT(BenchProbe) {
  r.Field("velocidad", &BenchProbe::velocidad);
  r.Field("cuantos", &BenchProbe::cuantos);
  r.Field("punto", &BenchProbe::punto);
  r.Field("objetivo", &BenchProbe::objetivo);
}

namespace {

// 1 root + 9 children + 90 grandchildren = 100 objects.
std::string HundredObjectPrefab() {
  auto probe = [](int i, const std::string& target) {
    return fmt::format(R"({{"type": "BenchProbe", "velocidad": {}, "cuantos": {}, "punto": [{}, 1, 2], "objetivo": "{}"}})",
                       i * 0.5, i, i, target);
  };
  std::string children;
  for (int c = 0; c < 9; ++c) {
    std::string grand;
    for (int g = 0; g < 10; ++g)
      grand += fmt::format(R"({}{{"name": "G{}", "transform": {{"position": [{}, 0, 0]}}, "components": [{}]}})",
                           g ? "," : "", g, g, probe(g, fmt::format("C{}/G{}", c, 9 - g)));
    children += fmt::format(R"({}{{"name": "C{}", "components": [{}], "children": [{}]}})", c ? "," : "", c,
                            probe(c, "."), grand);
  }
  return fmt::format(R"({{"name": "Sala", "components": [{}], "children": [{}]}})", probe(0, "C0"), children);
}

void BM_InstantiatePrefab100(benchmark::State& state) {
  Scene scene;
  std::shared_ptr<Prefab> prefab;
  {
    Log::Capture log;
    prefab = Prefab::FromJson(HundredObjectPrefab(), "prefabs/bench.json");
    if (prefab) scene.DestroyImmediate(Instantiate(*prefab));
    if (!prefab || prefab->objectCount() != 100 || !log.Lines().empty()) {
      state.SkipWithError(log.Lines().empty() ? "the bench prefab did not load" : log.Lines()[0].text.c_str());
      return;
    }
  }
  for (auto _ : state) {
    GameObject* root = Instantiate(*prefab);
    benchmark::DoNotOptimize(root);
    state.PauseTiming();
    scene.DestroyImmediate(root);
    scene.Frame(0);  // lets the scene drop the destroyed objects
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InstantiatePrefab100)->Unit(benchmark::kMicrosecond);

// Baseline: the same tree and field values set by hand.
void BM_BuildTreeByHand100(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    GameObject& root = scene.CreateObject("Sala");
    root.AddComponent<BenchProbe>()->cuantos = 1;
    for (int c = 0; c < 9; ++c) {
      GameObject& child = scene.CreateObject(fmt::format("C{}", c), &root.transform());
      auto* p = child.AddComponent<BenchProbe>();
      p->objetivo = &root;
      for (int g = 0; g < 10; ++g) {
        GameObject& gc = scene.CreateObject(fmt::format("G{}", g), &child.transform());
        gc.transform().localPosition = {float(g), 0, 0};
        auto* q = gc.AddComponent<BenchProbe>();
        q->velocidad = g * 0.5f;
        q->punto = {float(g), 1, 2};
        q->objetivo = &child;
      }
    }
    benchmark::DoNotOptimize(&root);
    state.PauseTiming();
    scene.DestroyImmediate(&root);
    scene.Frame(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_BuildTreeByHand100)->Unit(benchmark::kMicrosecond);

void BM_ParsePrefab100(benchmark::State& state) {
  const std::string text = HundredObjectPrefab();
  for (auto _ : state) benchmark::DoNotOptimize(Prefab::FromJson(text, "prefabs/bench.json"));
}
BENCHMARK(BM_ParsePrefab100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mimbelu
