// Resident memory over a simulated day of play in the real main scene, headless, as the scenario
// runner runs the game: every hour the baby is fed, given a toy, has its diaper changed, gets a
// dummy and is rubbed with the sponge by a finger moving over it, then is carried through the
// other five rooms of the house and back to the crib. The game runs alone, and again with the
// debug log collected as the scenario runner collects it. The resident set (VmRSS) is read
// after each hour; once the first hour has loaded everything the day uses, it must stay flat.
//
// Limit checked: after hour 24 the resident set is at most kLimiteMb above its size after hour 1;
// beyond it the benchmark ends with an error that names both figures.
// Run (a release build): build/bench/bench/mimbelu_bench --benchmark_filter=Memory
// (MEMORY_BENCH_TRACE=1 in the environment prints the resident set after every hour.)
#include <benchmark/benchmark.h>

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "baby/Bebe.h"
#include "catalogue/EscenarioDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "interaction/UserManager.h"

namespace mimbelu {
namespace {

constexpr float kPaso = 0.02f;   // the project's physics step: the frames of the care itself
constexpr float kFrameHora = 0.1f;  // the frames of the rest of the hour (the physics keeps its step)
constexpr double kLimiteMb = 2.0;   // allowed growth from hour 1 to hour 24

// The rooms of each hour's tour, from the crib and back to it.
constexpr std::array<const char*, 6> kSalas = {"cambiador", "trona", "banio", "sofa", "vestidor", "cuna"};

// The resident set of this process in MB (the second field of /proc/self/statm, in pages).
double ResidenteMb() {
  std::ifstream statm("/proc/self/statm");
  long total = 0, residente = 0;
  if (!(statm >> total >> residente)) return -1;
  return static_cast<double>(residente) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct DaySession : BenchGame {
  // The debug log collected from before the game starts, as the runner does (a script's `log`
  // command empties it); none for the game alone.
  std::unique_ptr<Log::Capture> registro;
  int framesSobreBebe = 0;  // frames of rubbing the pointer found the baby under it

  explicit DaySession(bool conRegistro) : BenchGame("mimbelu_memory_bench") {
    if (conRegistro) registro = std::make_unique<Log::Capture>();
  }
  Scene& scene() { return *game->scene(); }

  // Named (no name panel over the rooms) and every room of the tour bought, so that the
  // scenario bar's switch runs instead of the unlock panel.
  bool Start() {
    Log::SetQuiet(true);
    if (!Open()) return false;
    Preferences::SetString("Nombre", "Pepa");
    Preferences::SetInt("TieneNombre", 1);
    for (const char* sala : kSalas) Preferences::SetInt(std::string(sala) + "comprado", 1);
    if (!BenchGame::Start() || !EscenarioDatabase::instance) return false;
    scene().Run(1.5, kPaso);
    return true;
  }

  // A finger on the baby's belly (where the main camera sees it lying in the crib) moved back
  // and forth, one physics step a frame, as the runner's press and move do; then lifted.
  void Frota(int frames) {
    const glm::vec2 centro{683, 294};
    for (int i = 0; i <= frames; ++i) {
      Touch t;
      t.position = centro + glm::vec2((i / 5) % 2 == 0 ? 8.0f * (i % 5) : 40.0f - 8.0f * (i % 5), 0);
      t.phase = i == 0 ? TouchPhase::Began : TouchPhase::Moved;
      Input::SetTouches({t});
      scene().Frame(kPaso);
      Input::BeginFrame();
      if (UserManager::GetSobreBebe()) ++framesSobreBebe;
    }
    Touch t;
    t.position = centro;
    t.phase = TouchPhase::Ended;
    Input::SetTouches({t});
    scene().Frame(kPaso);
    Input::BeginFrame();
    Input::SetTouches({});
    scene().Frame(kPaso);
    Input::BeginFrame();
  }

  // One hour: the care of a parent who looks in, in the crib, then a tour of the other rooms
  // and back (so the first hour has already seen everything the later ones use), then the rest
  // of the hour left alone.
  void Hora() {
    double usado = 0;
    const auto corre = [&](double s, float dt) {
      scene().Run(s, dt);
      usado += s;
    };
    Bebe::EjecutaOnClickItemStatic("biberon");  // as a tile dragged from the item bar does
    corre(8, kPaso);
    Bebe::EjecutaOnClickItemStatic("sonajero");
    corre(25, kPaso);
    Bebe::EjecutaOnClickItemStatic("panialblanco");
    corre(5, kPaso);
    Bebe::EjecutaOnClickItemStatic("chupete");
    corre(1, kPaso);
    Bebe::EjecutaOnClickItemStatic("esponja");
    Frota(100);
    usado += 102 * kPaso;
    for (const char* sala : kSalas) {
      EscenarioDatabase::instance->Siguiente(sala);
      corre(5, kPaso);
    }
    scene().Run(3600.0 - usado, kFrameHora);
  }
};

void BM_MemoryOverADay(benchmark::State& state) {
  DaySession g(state.range(0) != 0);
  if (!g.Start()) return state.SkipWithError("the game did not start");
  const double alArrancar = ResidenteMb();
  double horaUno = 0, maximo = 0, ultima = 0;
  int hora = 0;
  for (auto _ : state) {
    g.Hora();
    ++hora;
    ultima = ResidenteMb();
    if (hora == 1) horaUno = ultima;
    if (std::getenv("MEMORY_BENCH_TRACE")) std::fprintf(stderr, "hour %d rss %.3f MB\n", hora, ultima);
    maximo = std::max(maximo, ultima);
  }
  state.counters["hours"] = hora;
  state.counters["rss_start_mb"] = alArrancar;
  state.counters["rss_hour1_mb"] = horaUno;
  state.counters["rss_hour24_mb"] = ultima;
  state.counters["rss_max_mb"] = maximo;
  state.counters["growth_mb"] = ultima - horaUno;
  state.counters["rub_frames_on_baby"] = g.framesSobreBebe;
  state.counters["log_lines"] = g.registro ? static_cast<double>(g.registro->Lines().size()) : 0.0;
  if (ultima - horaUno > kLimiteMb)
    state.SkipWithError(fmt::format("resident memory grew {:.1f} MB from hour 1 ({:.1f} MB) to hour {} ({:.1f} MB); "
                                    "the limit is {} MB",
                                    ultima - horaUno, horaUno, hora, ultima, kLimiteMb)
                            .c_str());
}
BENCHMARK(BM_MemoryOverADay)->ArgName("runner_log")->Arg(0)->Arg(1)->Iterations(24)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace mimbelu
