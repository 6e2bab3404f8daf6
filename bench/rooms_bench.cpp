// Rooms: a room switch in the running game (the old set unloaded, the new one loaded and built,
// as the scenario manager does it) against loading the same sets into an empty scene, in the same
// run; and one frame of the garden with the baby crawling between its waypoints.
// Run: build/<dir>/bench/mimbelu_bench --benchmark_filter=Room
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Game.h"
#include "baby/Bebe.h"
#include "catalogue/EscenarioDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

namespace mimbelu {
namespace {

constexpr float kDt = 1.0f / 60;

// The main scene booted headless under a fixed fake clock, in a data directory of its own, with
// every room bought and `room` stored as the current one.
struct RoomSession {
  std::filesystem::path dir;
  std::unique_ptr<Game> game;

  explicit RoomSession(const char* name)
      : dir(std::filesystem::temp_directory_path() /
            (std::string("mimbelu_rooms_bench_") + name + "_" + std::to_string(::getpid()))) {}
  ~RoomSession() {
    if (game) {
      game->Stop();
      game->Close();
    }
    game.reset();
    std::filesystem::remove_all(dir);
  }

  bool Start(const std::string& room) {
    Log::SetQuiet(true);
    std::filesystem::remove_all(dir);
    WallClock::Set(std::make_shared<FakeClock>(DateTime(2021, 3, 1, 11, 0, 0, DateTimeKind::Utc)));
    game = std::make_unique<Game>(GameOptions{.dataDir = dir, .logToFile = false});
    if (!game->Open()) return false;
    for (const char* id : {"cuna", "cambiador", "vestidor", "trona", "banio", "sofa", "jardin"})
      Preferences::SetInt(std::string(id) + "comprado", 1);
    Preferences::SetString("escenarioidentificador", room);
    if (!game->Start()) return false;
    game->scene()->Run(1.5, 0.02f);
    return EscenarioDatabase::instance && EscenarioDatabase::instance->go;
  }
};

std::shared_ptr<Prefab> Set(const char* id) { return Resources::Load<Prefab>(std::string("prefabs/escenarios/") + id); }

// One switch: the old set goes, the new one is built where it slides in from.
void Switch(Scene& scene, GameObject*& current, const Prefab& next) {
  if (current) scene.DestroyImmediate(current);
  current = Instantiate(next, glm::vec3(0, 0, EscenarioDatabase::kDistanciaTransicion), glm::quat(1, 0, 0, 0));
}

// Alternates the crib and the bath, in the game (range 1) or in an empty scene (range 0).
void BM_RoomSwitch(benchmark::State& state) {
  const bool inGame = state.range(0) != 0;
  Log::SetQuiet(true);
  auto cuna = Set("cuna"), banio = Set("banio");
  if (!cuna || !banio) {
    state.SkipWithError("the room sets do not load");
    return;
  }
  RoomSession session("switch");
  std::unique_ptr<Scene> empty;
  Scene* scene = nullptr;
  GameObject* current = nullptr;
  if (inGame) {
    if (!session.Start("cuna")) {
      state.SkipWithError("the game did not start in the crib");
      return;
    }
    scene = session.game->scene();
    current = EscenarioDatabase::instance->go.Get();
  } else {
    empty = std::make_unique<Scene>();
    empty->MakeActive();
    scene = empty.get();
  }
  bool toBath = true;
  for (auto _ : state) {
    Switch(*scene, current, toBath ? *banio : *cuna);
    toBath = !toBath;
    // A frame between switches, as in the game (it starts the new set's components and clears
    // the scene's lists); not timed: the frame of the game is measured on its own below.
    state.PauseTiming();
    scene->Frame(kDt);
    state.ResumeTiming();
  }
  if (inGame && EscenarioDatabase::instance) EscenarioDatabase::instance->go = current;
  state.counters["objects/set"] = banio->objectCount();
  state.SetLabel(inGame ? "in the running game" : "into an empty scene");
}
BENCHMARK(BM_RoomSwitch)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One frame of the garden, the baby crawling (after 10 s of roaming).
void BM_RoomGardenFrame(benchmark::State& state) {
  RoomSession session("garden");
  if (!session.Start("jardin") || !Bebe::instance) {
    state.SkipWithError("the game did not start in the garden");
    return;
  }
  Scene& scene = *session.game->scene();
  scene.Run(10.0, kDt);
  for (auto _ : state) scene.Frame(kDt);
  state.SetLabel("garden, crawling baby");
}
BENCHMARK(BM_RoomGardenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mimbelu
