// Cost of one Scene::Frame with no systems, at 100 and 1000 objects: bare objects (a Transform
// each), objects with a passive component (overrides no per-frame callback), and objects with a
// component that updates every frame. Reports the heap allocations per frame in steady state
// (counter "allocs/frame"; the goal is 0), counted by the replaced global operator new below.
#include <atomic>
#include <cstdlib>
#include <new>
#include <benchmark/benchmark.h>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace {
std::atomic<size_t> g_allocations{0};

void* CountedAlloc(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Replaced for the whole bench program; only the count is new, the memory comes from malloc.
void* operator new(std::size_t n) { return CountedAlloc(n); }
void* operator new[](std::size_t n) { return CountedAlloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace mimbelu {

class FrameBenchPassive : public Component {
  MIMBELU_COMPONENT(FrameBenchPassive, Component)
  int value = 0;
};

class FrameBenchSpinner : public Component {
  MIMBELU_COMPONENT(FrameBenchSpinner, Component)
  float angle = 0;
  void Update() override { angle += 1.0f; }
};

MIMBELU_REFLECT(FrameBenchPassive) { r.Field("value", &FrameBenchPassive::value); }
MIMBELU_REFLECT(FrameBenchSpinner) { r.Field("angle", &FrameBenchSpinner::angle); }

namespace {

enum Kind { kBare = 0, kPassive = 1, kUpdating = 2 };

void BM_Frame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const auto kind = static_cast<Kind>(state.range(1));
  Scene scene;
  for (int i = 0; i < objects; ++i) {
    GameObject& go = scene.CreateObject("O");
    if (kind == kPassive) go.AddComponent<FrameBenchPassive>();
    if (kind == kUpdating) go.AddComponent<FrameBenchSpinner>();
  }
  // Warm up: every Start has run and the scene's lists have reached their size.
  for (int i = 0; i < 10; ++i) scene.Frame(1.0f / 60.0f);
  const size_t before = g_allocations.load(std::memory_order_relaxed);
  for (auto _ : state) scene.Frame(1.0f / 60.0f);
  const size_t allocations = g_allocations.load(std::memory_order_relaxed) - before;
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations() * objects);
  state.SetLabel(kind == kBare ? "bare" : kind == kPassive ? "passive component" : "updating component");
}
BENCHMARK(BM_Frame)
    ->ArgNames({"objects", "kind"})
    ->ArgsProduct({{100, 1000}, {kBare, kPassive, kUpdating}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mimbelu
