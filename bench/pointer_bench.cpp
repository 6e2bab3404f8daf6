// Cost of the pointer controller's frame routine in the real main scene: the ray casts through
// the main camera, the marker's smoothing and, over the baby with a sponge, the rubbing it hands
// to the vitals. Three placements of the pointer: over the baby with nothing carried, over the
// baby rubbing with the sponge, and off the baby (the room's wall).
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "baby/Bebe.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "interaction/UserManager.h"

namespace mimbelu {
namespace {

enum Where { kBabyEmptyHanded = 0, kBabyWithSponge = 1, kWall = 2 };

void BM_PointerFrame(benchmark::State& state) {
  BenchGame g("mimbelu_pointer_bench");
  if (!g.Start()) {
    state.SkipWithError("the game did not start");
    return;
  }
  Scene& scene = *g.game->scene();
  scene.Run(0.5, 0.02f);
  Screen::SetSize(1366, 768);
  UserManager* um = UserManager::instance;
  Camera* cam = Camera::main();
  GameObject* pecho = scene.Find("Main/Bebe/BebeGeometria/pelvis/spine/colision");
  if (!um || !cam || !pecho) {
    state.SkipWithError("the main scene lacks the pointer, the camera or the baby's chest");
    return;
  }
  const glm::vec3 s = cam->WorldToScreenPoint(pecho->transform().position());
  const glm::vec2 baby{s.x, s.y};
  const glm::vec2 where = state.range(0) == kWall ? glm::vec2(60, 600) : baby;
  if (state.range(0) == kBabyWithSponge) Bebe::EjecutaOnClickItemStatic("esponja");
  Input::SetMousePosition(where);
  int i = 0;
  for (auto _ : state) {
    // A small back-and-forth, as a finger rubs.
    Input::SetMousePosition(where + glm::vec2((i++ % 2) ? 3.0f : -3.0f, 0.0f));
    um->Update();
  }
  state.counters["over_baby"] = um->SobreBebe ? 1 : 0;
}
BENCHMARK(BM_PointerFrame)->Arg(kBabyEmptyHanded)->Arg(kBabyWithSponge)->Arg(kWall)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mimbelu
