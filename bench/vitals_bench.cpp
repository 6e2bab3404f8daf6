// The vitals at run time: one vital tick (every physics step, 50 times a second) and the
// start-up restore of a saved game, on the real main scene (assets/prefabs/main.json).
//
// The restore runs against a store on disk under $MIMBELU_BENCH_DIR (or the working
// directory) with full durability, as the game runs it; a saved game restores without writing,
// so its cost is the reads, the displays and the final flush.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/services/Analytics.h"
#include "localization/LocalizationManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

struct MainScene {
  Scene scene;
  ControlVariables* vitals = nullptr;

  MainScene() {
    Log::SetQuiet(true);
    ProjectSettings::Load(AssetsDir::Get() / "project.json");
    scene.MakeActive();
    scene.time().fixedDeltaTime = ProjectSettings::Get().fixedStep;
    if (const auto main = Resources::Load<Prefab>("prefabs/main")) Instantiate(*main);
    vitals = ControlVariables::instance;
  }
};

void BM_VitalTick(benchmark::State& state) {
  Preferences::ResetInMemory();
  MainScene main;
  if (!main.vitals) return state.SkipWithError("the main scene has no vitals object");
  main.scene.Frame(0);  // the restore
  for (auto _ : state) {
    main.vitals->FixedUpdate();
    benchmark::DoNotOptimize(main.vitals->suciedad.Get());
  }
  Preferences::ResetInMemory();
}
BENCHMARK(BM_VitalTick);

void BM_StartupRestore(benchmark::State& state) {
  const char* base = std::getenv("MIMBELU_BENCH_DIR");
  const fs::path dir = fs::path(base && *base ? base : fs::current_path()) / "vitals_bench_store";
  fs::remove_all(dir);
  Preferences::Open(dir);
  {
    MainScene first;  // a first start writes the saved game
    first.scene.Frame(0);
  }
  MainScene main;
  if (!main.vitals) return state.SkipWithError("the main scene has no vitals object");
  for (auto _ : state) {
    main.vitals->Start();
    // Each restore subscribes to the language change once; drop it so listeners don't pile up.
    LocalizationManager::OnCambioDeIdioma.Clear();
  }
  Preferences::Close();
  fs::remove_all(dir);
}
BENCHMARK(BM_StartupRestore);

}  // namespace
}  // namespace mimbelu
