// Animator cost per frame: a controller of 30 states driving 20 bones (state machine,
// cross-fades, sampling, pose), against sampling one of its clips straight onto the bones.
#include <benchmark/benchmark.h>

#include <string>
#include <fmt/format.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace mimbelu {
namespace {

constexpr int kBones = 20;
constexpr int kStates = 30;

// Four limbs of five bones: "b0", "b0/b1", ... "b15/b16/b17/b18/b19".
std::string BonePath(int i) {
  std::string path;
  for (int j = i - i % 5; j <= i; ++j) path += (path.empty() ? "" : "/") + fmt::format("b{}", j);
  return path;
}

// Every bone rotates (smooth, four keys), half of them move, a quarter scale: 35 tracks.
std::string ClipJson(int state) {
  std::string tracks;
  for (int b = 0; b < kBones; ++b) {
    const float a = static_cast<float>(state * 3 + b);
    tracks += fmt::format(R"({}{{"path": "{}", "property": "rotation", "interpolation": "smooth", "keys": [
        {{"t": 0, "v": [0, {}, 0]}}, {{"t": 0.4, "v": [{}, 10, 0]}}, {{"t": 0.8, "v": [0, 0, {}]}}, {{"t": 1.2, "v": [0, {}, 0]}}]}})",
                          tracks.empty() ? "" : ",", BonePath(b), a, a * 0.5f, a * 0.25f, a);
    if (b % 2 == 0)
      tracks += fmt::format(R"(,{{"path": "{}", "property": "position", "keys": [{{"t": 0, "v": [0, 0, 0]}}, {{"t": 1.2, "v": [0, {}, 0]}}]}})",
                            BonePath(b), 0.01f * a);
    if (b % 4 == 0)
      tracks += fmt::format(R"(,{{"path": "{}", "property": "scale", "keys": [{{"t": 0, "v": [1, 1, 1]}}, {{"t": 1.2, "v": [1.1, 1.1, 1.1]}}]}})",
                            BonePath(b));
  }
  return fmt::format(R"({{"name": "clip{}", "length": 1.2, "loop": true, "tracks": [{}]}})", state, tracks);
}

// 30 states in a ring: each goes on to the next on a trigger (cross-fade 0.2 s) or, past its
// exit time, to a state further round; an any-state transition on a bool; a float threshold.
std::string ControllerJson() {
  std::string states, transitions;
  for (int s = 0; s < kStates; ++s) {
    states += fmt::format(R"({}{{"name": "S{}", "clip": {}}})", s ? "," : "", s, ClipJson(s));
    transitions += fmt::format(R"({}{{"from": "S{}", "to": "S{}", "duration": 0.2, "conditions": [{{"parameter": "next", "mode": "trigger"}}]}},
        {{"from": "S{}", "to": "S{}", "exitTime": 0.9, "duration": 0.2, "conditions": [{{"parameter": "salud", "mode": "less", "value": 10}}]}})",
                               s ? "," : "", s, (s + 1) % kStates, s, (s + 7) % kStates);
  }
  transitions += R"(,{"from": "any", "to": "S0", "conditions": [{"parameter": "reset", "mode": "true"}]})";
  return fmt::format(R"({{"parameters": [{{"name": "next", "type": "trigger"}}, {{"name": "reset", "type": "bool"}},
                                          {{"name": "salud", "type": "float", "default": 100}}],
                          "layers": [{{"states": [{}], "transitions": [{}]}}]}})",
                     states, transitions);
}

struct Rig {
  Scene scene;
  GameObject* root = nullptr;
  Rig() {
    root = &scene.CreateObject("Root");
    Transform* parent = nullptr;
    for (int b = 0; b < kBones; ++b) {
      if (b % 5 == 0) parent = &root->transform();
      parent = &scene.CreateObject(fmt::format("b{}", b), parent).transform();
    }
  }
};

void BM_Animator30States20Bones(benchmark::State& st) {
  Rig rig;
  auto ctl = AnimatorController::FromText(ControllerJson(), "bench.json");
  auto* an = rig.root->AddComponent<Animator>();
  an->SetController(ctl);
  int frame = 0;
  for (auto _ : st) {
    // A cross-fade starts every half second, so a third of the frames blend two states.
    if (++frame % 30 == 0) an->SetTrigger("next");
    an->Evaluate(1.0f / 60.0f);
  }
  benchmark::DoNotOptimize(rig.root->transform().Find("b0/b1")->localRotation);
  st.counters["tracks"] = static_cast<double>(ctl->layers[0].states[0].clip->tracks.size());
}
BENCHMARK(BM_Animator30States20Bones);

// Baseline: one clip of the same controller sampled onto the same bones, no state machine.
void BM_SampleOneClip20Bones(benchmark::State& st) {
  Rig rig;
  auto clip = AnimationClip::FromText(ClipJson(0), "bench.json");
  float t = 0;
  for (auto _ : st) {
    t += 1.0f / 60.0f;
    clip->SampleAnimation(*rig.root, clip->WrapTime(t));
  }
  benchmark::DoNotOptimize(rig.root->transform().Find("b0/b1")->localRotation);
}
BENCHMARK(BM_SampleOneClip20Bones);

// Loading the 30-state controller (1050 tracks) from its JSON text.
void BM_LoadController30States(benchmark::State& st) {
  const std::string text = ControllerJson();
  for (auto _ : st) benchmark::DoNotOptimize(AnimatorController::FromText(text, "bench.json"));
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadController30States);

}  // namespace
}  // namespace mimbelu
