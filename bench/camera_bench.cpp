// Cost of the orbit camera's frame in the real main scene (the interface loaded, the crib's set
// built): with no finger down (it asks the interface what is under the pointer and eases its gaze),
// with one finger dragging (the orbit step too) and with two fingers pinching.
// Run: build/bench/bench/mimbelu_bench --benchmark_filter=OrbitCamera
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "interaction/OrbitCamera3.h"

namespace mimbelu {
namespace {

enum Gesto { kQuieto = 0, kUnDedo = 1, kPellizco = 2 };

Touch Dedo(int id, glm::vec2 p, glm::vec2 delta) {
  Touch t;
  t.fingerId = id;
  t.position = p;
  t.deltaPosition = delta;
  t.phase = TouchPhase::Moved;
  return t;
}

void BM_OrbitCameraFrame(benchmark::State& state) {
  BenchGame g("mimbelu_camera_bench");
  if (!g.Open()) {
    state.SkipWithError("the game did not open");
    return;
  }
  Preferences::SetInt("TieneNombre", 1);  // no naming panel over the room
  if (!g.Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  Scene& scene = *g.game->scene();
  Screen::SetSize(1366, 768);
  scene.Run(2.0, 0.02f);
  OrbitCamera3* orbita = OrbitCamera3::Main();
  if (!orbita) {
    state.SkipWithError("the main camera has no orbit camera");
    return;
  }
  const glm::vec2 centro{683, 384};
  int i = 0;
  for (auto _ : state) {
    // Back and forth, so the orbit stays inside its arc rather than resting on a limit.
    const float paso = (i++ / 20) % 2 ? 4.0f : -4.0f;
    Input::BeginFrame();
    if (state.range(0) == kUnDedo) {
      Input::SetTouches({Dedo(0, centro + glm::vec2(paso, paso), {paso, paso})});
    } else if (state.range(0) == kPellizco) {
      Input::SetTouches({Dedo(0, centro + glm::vec2(100 + paso, 0), {paso, 0}),
                         Dedo(1, centro - glm::vec2(100 + paso, 0), {-paso, 0})});
    }
    orbita->LateUpdate();
  }
  state.counters["over_interface"] = orbita->usuariosobreinterfaz ? 1 : 0;
  Input::Reset();
}
BENCHMARK(BM_OrbitCameraFrame)->Arg(kQuieto)->Arg(kUnDedo)->Arg(kPellizco)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mimbelu
