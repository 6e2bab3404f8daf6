// A routine that ends itself while it runs: it hides its own object, or stops its own owner's
// routines, in the middle of a resume. The routine must end there, once, and the scene go on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {

class SeApaga : public Component {
  MIMBELU_COMPONENT(SeApaga, Component)
  std::vector<std::string> pasos;
  int apagados = 0;
  void OnDisable() override { ++apagados; }

  // Waits, does `accion` to itself, then notes whether it went on after it.
  Routine Espera(float s, std::function<void(SeApaga&)> accion) {
    pasos.push_back("begin");
    co_await WaitForSeconds{s};
    accion(*this);
    pasos.push_back("after");
    co_await NextFrame{};
    pasos.push_back("next frame");
  }
};
MIMBELU_REFLECT(SeApaga) {}

namespace {

TEST(RoutineStopTest, ARoutineThatEndsItselfStopsAtItsNextWaitAndTheSceneGoesOn) {
  struct Case {
    const char* name;
    std::function<void(SeApaga&)> accion;
    int apagados;
  } cases[] = {
      {"hides its own object", [](SeApaga& c) { c.gameObject().SetActive(false); }, 1},
      {"stops its owner's routines", [](SeApaga& c) { c.StopAllRoutines(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    scene.MakeActive();
    auto* a = scene.CreateObject("Aviso").AddComponent<SeApaga>();
    auto* b = scene.CreateObject("Otro").AddComponent<SeApaga>();
    a->StartRoutine(a->Espera(0.1f, c.accion));
    a->StartRoutine(a->Espera(0.1f, c.accion));  // a second one, due in the same frame
    b->StartRoutine(b->Espera(0.2f, [](SeApaga&) {}));
    for (int i = 0; i < 20; ++i) scene.Frame(0.05f);
    // The first ends itself after its step; the second is stopped by the first before its own.
    EXPECT_EQ(a->pasos, (std::vector<std::string>{"begin", "begin", "after"}));
    EXPECT_EQ(a->apagados, c.apagados);
    EXPECT_EQ(b->pasos, (std::vector<std::string>{"begin", "after", "next frame"}));
    EXPECT_EQ(scene.PendingRoutines(), 0u);
  }
}

}  // namespace
}  // namespace mimbelu
