// The garden in the real main scene, headless: one physics step (the pets' own step and the
// physics world's) and one whole frame with three pets (two puppies and a kitten, put down on
// the lawn as a drop from the item bar puts them) and the six toys beside the baby, against the
// same garden without pets and toys, in the same run; and the delayed calls pending in the
// scene over a simulated day in the garden (they must stay flat: one waypoint request and one
// mood change per pet), and whether the pets and toys are still inside the fence at its end.
// Run: build/bench/bench/mimbelu_bench --benchmark_filter=Pets
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "catalogue/EscenarioDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "interaction/EnemyAI.h"
#include "interaction/MascotaArrastrable.h"
#include "interaction/ObjetoArrastrable.h"
#include "interaction/Recinto.h"

namespace mimbelu {
namespace {

constexpr float kPaso = 0.02f;      // the project's physics step, one per frame here
constexpr float kFrameDia = 0.1f;   // the frames of the simulated day

struct GardenSession : BenchGame {
  std::vector<EnemyAI*> pets;

  GardenSession() : BenchGame("mimbelu_pets_bench") {}

  Scene& scene() { return *game->scene(); }

  // The garden bought and shown, the camera settled; with `vivo` the three pets put down on the
  // lawn, without it the toys taken away.
  bool Start(bool vivo) {
    Log::SetQuiet(true);
    if (!Open()) return false;
    Preferences::SetInt("jardincomprado", 1);
    Preferences::SetString("Nombre", "Pepa");
    Preferences::SetInt("TieneNombre", 1);  // no naming panel over the garden
    if (!BenchGame::Start() || !EscenarioDatabase::instance) return false;
    scene().Run(1.1, kPaso);
    EscenarioDatabase::instance->Siguiente("jardin");
    scene().Run(5.0, kPaso);
    if (!vivo) {
      GameObject* juguetes = scene().Find("jardin/Juguetes");
      if (!juguetes) return false;
      scene().Destroy(juguetes);
      scene().Frame(kPaso);
      return true;
    }
    const struct {
      const char* prefab;
      glm::vec3 donde;
    } mascotas[] = {{"prefabs/mascotas/perrito", {-9, 1.5f, -6}},
                    {"prefabs/mascotas/gatito", {-9, 1.5f, 6}},
                    {"prefabs/mascotas/perrito", {-11, 1.5f, 0}}};
    for (const auto& m : mascotas) {
      const auto prefab = Resources::Load<Prefab>(m.prefab);
      if (!prefab) return false;
      GameObject* pet = Instantiate(*prefab, m.donde, glm::quat(1, 0, 0, 0));
      auto* arrastre = pet ? pet->GetComponent<MascotaArrastrable>() : nullptr;
      auto* ai = pet ? pet->GetComponent<EnemyAI>() : nullptr;
      if (!arrastre || !ai) return false;
      arrastre->Sueltalo();  // as the pointer lifting over the lawn does
      pets.push_back(ai);
    }
    scene().Run(2.0, kPaso);  // landed and roaming
    return true;
  }

  size_t Pending() const {
    size_t n = 0;
    for (GameObject* go : game->scene()->AllObjects())
      for (const auto& c : go->components()) n += game->scene()->PendingInvokes(*c);
    return n;
  }
  size_t PendingOfPets() const {
    size_t n = 0;
    for (const EnemyAI* ai : pets) n += game->scene()->PendingInvokes(*ai);
    return n;
  }
};

void BM_PetsGardenPhysicsStep(benchmark::State& state) {
  GardenSession g;
  if (!g.Start(state.range(0) != 0)) return state.SkipWithError("the garden did not start");
  Scene& scene = g.scene();
  PhysicsWorld& world = scene.System<PhysicsWorld>();
  for (auto _ : state) {
    // What a physics step runs: the pets' own step, then the world's.
    scene.time().inFixedStep = true;
    for (EnemyAI* ai : g.pets) ai->FixedUpdate();
    world.FixedStep(kPaso);
    scene.time().inFixedStep = false;
  }
  state.counters["pets"] = static_cast<double>(g.pets.size());
}
BENCHMARK(BM_PetsGardenPhysicsStep)->ArgName("pets_and_toys")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PetsGardenFrame(benchmark::State& state) {
  GardenSession g;
  if (!g.Start(state.range(0) != 0)) return state.SkipWithError("the garden did not start");
  Scene& scene = g.scene();
  for (auto _ : state) scene.Frame(kPaso);
  state.counters["pets"] = static_cast<double>(g.pets.size());
}
BENCHMARK(BM_PetsGardenFrame)->ArgName("pets_and_toys")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A simulated day of the garden, an hour per step of the loop, in frames of a tenth of a second
// (the physics keeps its own step; at the game's frame the day would take a quarter of an hour
// to run). The counters are the delayed calls pending in the whole scene and those of the three
// pets, at the start, at the end and the most seen at the ten-minute checks. Flat: the pets keep
// two each (a waypoint request and a mood change). At the end every pet and toy must still be
// in the garden; `put_back` counts the times one was pushed out and put back.
void BM_PetsPendingCallsOverADay(benchmark::State& state) {
  GardenSession g;
  if (!g.Start(true)) return state.SkipWithError("the garden did not start");
  Scene& scene = g.scene();
  Log::Capture log;
  const size_t alPrincipio = g.Pending(), mascotasAlPrincipio = g.PendingOfPets();
  size_t maximo = alPrincipio, mascotasMaximo = mascotasAlPrincipio;
  int horas = 0;
  for (auto _ : state) {
    for (int i = 0; i < 6; ++i) {  // an hour, checked every ten minutes
      scene.Run(600.0, kFrameDia);
      maximo = std::max(maximo, g.Pending());
      mascotasMaximo = std::max(mascotasMaximo, g.PendingOfPets());
    }
    ++horas;
  }
  state.counters["hours"] = horas;
  state.counters["pending_start"] = static_cast<double>(alPrincipio);
  state.counters["pending_end"] = static_cast<double>(g.Pending());
  state.counters["pending_max"] = static_cast<double>(maximo);
  state.counters["pets_pending_start"] = static_cast<double>(mascotasAlPrincipio);
  state.counters["pets_pending_end"] = static_cast<double>(g.PendingOfPets());
  state.counters["pets_pending_max"] = static_cast<double>(mascotasMaximo);
  int mascotasDentro = 0, juguetesDentro = 0, juguetes = 0;
  for (const EnemyAI* ai : g.pets) mascotasDentro += Recinto::Dentro(ai->transform().position());
  for (const ObjetoArrastrable* j : scene.FindObjectsOfType<ObjetoArrastrable>()) {
    ++juguetes;
    juguetesDentro += Recinto::Dentro(j->transform().position());
  }
  int devueltos = 0;
  for (const auto& l : log.Lines()) devueltos += l.text.find("was pushed out of its room") != std::string::npos;
  state.counters["pets_inside_end"] = mascotasDentro;
  state.counters["toys_inside_end"] = juguetesDentro;
  state.counters["put_back"] = devueltos;
  if (mascotasDentro != static_cast<int>(g.pets.size()) || juguetesDentro != juguetes)
    state.SkipWithError("a pet or a toy left the garden");
}
BENCHMARK(BM_PetsPendingCallsOverADay)->Iterations(24)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace mimbelu
