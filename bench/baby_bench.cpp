// The living baby in the main scene, headless: one frame of game logic with both of the baby's
// animators evaluating, a bottle in its hand and the pointer controller casting its rays over
// the baby, against the landed frame (the same scene with those animators and the pointer
// controller switched off) in the same run; and resident memory after 600 frames with every
// garment and item prefab instantiated, beside the plain scene.
// Run: build/bench/bench/mimbelu_bench --benchmark_filter=Baby
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "BenchGame.h"
#include "app/Game.h"
#include "baby/Bebe.h"
#include "catalogue/InterfazBaseItem.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "interaction/UserManager.h"

namespace mimbelu {
namespace {

constexpr float kDt = 1.0f / 60;

long ResidentKiB() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The main scene booted headless under a fixed fake clock, in a data directory of its own.
struct BabySession : BenchGame {
  Bebe* bebe = nullptr;
  glm::vec2 overBaby{0.0f};

  explicit BabySession(const char* name) : BenchGame(std::string("mimbelu_baby_bench_") + name) {}

  bool Start() {
    Log::SetQuiet(true);
    if (!BenchGame::Start()) return false;
    game->scene()->Run(0.5, 0.02f);
    bebe = Bebe::instance;
    if (!bebe || !bebe->BebeAnimator2 || !bebe->CaraAnimator || !UserManager::instance) return false;
    // The pointer rests on the baby's chest, so the controller's rays hit the baby's colliders.
    Screen::SetSize(1366, 768);
    Camera* cam = Camera::main();
    GameObject* pecho = game->scene()->Find("Main/Bebe/BebeGeometria/pelvis/spine/colision");
    if (!cam || !pecho) return false;
    const glm::vec3 s = cam->WorldToScreenPoint(pecho->transform().position());
    overBaby = {s.x, s.y};
    Input::SetMousePosition(overBaby);
    return true;
  }

  // What this issue adds switched on (true) or off (the landed frame).
  void Living(bool on) {
    bebe->BebeAnimator2->SetEnabled(on);
    bebe->CaraAnimator->SetEnabled(on);
    UserManager::instance->SetEnabled(on);
  }

  // A bottle in the baby's hand whenever it is idle: the drink ends after its routine, so it is
  // given again, with the stock refilled and the hour's use record cleared so it is never
  // refused as saturated.
  void KeepBottleInHand() {
    if (bebe->Estado != Bebe::state::standby) return;
    if (auto item = ItemsDatabase::instance->FindByIDNoStatic("biberon")) item->Cantidad = 99;
    Preferences::DeleteKey("biberon");
    Preferences::DeleteKey("biberonvalue");
    Bebe::EjecutaOnClickItemStatic("biberon");
  }

  size_t Held() const {
    size_t n = 0;
    for (const Ref<GameObject>* aux : {&bebe->Aux1, &bebe->Aux2})
      if (*aux) n += (*aux)->transform().childCount();
    return n;
  }

  void Frame(int i) {
    // A small back-and-forth, as a finger rubs.
    Input::SetMousePosition(overBaby + glm::vec2((i % 2) ? 3.0f : -3.0f, 0.0f));
    game->scene()->Frame(kDt);
  }

};

// Every prefab path the catalogue's Ruta* fields name, anywhere in the file.
void CollectRutas(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key().rfind("Ruta", 0) == 0 && it.value().is_string() && !it.value().get<std::string>().empty())
        out.insert(it.value().get<std::string>());
      else
        CollectRutas(it.value(), out);
    }
  } else if (j.is_array()) {
    for (const auto& e : j) CollectRutas(e, out);
  }
}

std::set<std::string> GarmentAndItemPrefabs() {
  std::set<std::string> paths;
  std::ifstream in(AssetsDir::Get() / "catalogue.json");
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_discarded()) CollectRutas(doc, paths);
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(AssetsDir::Get() / "prefabs" / "ropa", ec))
    if (e.path().extension() == ".json") paths.insert("prefabs/ropa/" + e.path().stem().string());
  return paths;
}

// One session: the plain main scene after 600 frames, then every garment and item prefab
// instantiated once and 600 frames more. In one process the two readings compare fairly (the
// allocator keeps what an earlier session freed), and the difference is what the prefabs cost.
void BM_BabyResidentAfter600Frames(benchmark::State& state) {
  for (auto _ : state) {
    BabySession s("rss");
    if (!s.Start()) {
      state.SkipWithError("the main scene did not start");
      return;
    }
    for (int i = 0; i < 600; ++i) s.Frame(i);
    const long plain = ResidentKiB();
    size_t instantiated = 0;
    std::string missing;
    GameObject& holder = s.game->scene()->CreateObject("prefabs de prueba");
    for (const auto& path : GarmentAndItemPrefabs()) {
      std::string error;
      auto prefab = std::dynamic_pointer_cast<Prefab>(Resources::TryLoad(typeid(Prefab), path, error));
      if (prefab && Instantiate(*prefab, &holder.transform())) ++instantiated;
      else missing += (missing.empty() ? "missing: " : " ") + path;
    }
    long at300 = 0;
    for (int i = 0; i < 600; ++i) {
      s.Frame(i);
      if (i == 299) at300 = ResidentKiB();
    }
    const long loaded = ResidentKiB();
    state.counters["plainMiB"] = plain / 1024.0;
    state.counters["allPrefabsMiB"] = loaded / 1024.0;
    state.counters["addedMiB"] = (loaded - plain) / 1024.0;
    state.counters["growthKiB_300_600"] = static_cast<double>(loaded - at300);
    state.counters["prefabs"] = static_cast<double>(instantiated);
    state.SetLabel(missing);
  }
}
// First of the file's benchmarks, so the frame benchmarks' sessions have not grown the heap yet.
BENCHMARK(BM_BabyResidentAfter600Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

// range(0): 1 the living baby (both animators, the bottle, the pointer's rays), 0 the landed frame.
void BM_BabyMainSceneFrame(benchmark::State& state) {
  const bool living = state.range(0) != 0;
  BabySession s(living ? "living" : "landed");
  if (!s.Start()) {
    state.SkipWithError("the main scene lacks the baby, its animators, the pointer or the camera");
    return;
  }
  s.Living(living);
  if (living) s.KeepBottleInHand();
  int i = 0;
  for (auto _ : state) {
    if (living && s.bebe->Estado == Bebe::state::standby) {
      state.PauseTiming();
      s.KeepBottleInHand();
      state.ResumeTiming();
    }
    s.Frame(i++);
  }
  state.counters["held"] = static_cast<double>(s.Held());
  if (living) state.counters["overBaby"] = UserManager::instance->SobreBebe ? 1 : 0;
}
BENCHMARK(BM_BabyMainSceneFrame)->Arg(0)->Arg(1)->ArgName("living")->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Both frames in one session, alternating blocks of 120 frames, so the ratio compares like with
// like (the same scene, the same moment of the baby's day).
void BM_BabyFrameVsLandedFrame(benchmark::State& state) {
  BabySession s("ratio");
  if (!s.Start()) {
    state.SkipWithError("the main scene lacks the baby, its animators, the pointer or the camera");
    return;
  }
  using clock = std::chrono::steady_clock;
  clock::duration living{}, landed{};
  long livingFrames = 0, landedFrames = 0;
  int i = 0;
  for (auto _ : state) {
    for (const bool on : {true, false}) {
      s.Living(on);
      if (on) s.KeepBottleInHand();
      for (int k = 0; k < 120; ++k) {
        if (on && s.bebe->Estado == Bebe::state::standby) s.KeepBottleInHand();
        const auto t0 = clock::now();
        s.Frame(i++);
        (on ? living : landed) += clock::now() - t0;
      }
      (on ? livingFrames : landedFrames) += 120;
    }
  }
  const auto us = [](clock::duration d, long n) {
    return n ? std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(n) : 0.0;
  };
  const double a = us(living, livingFrames), b = us(landed, landedFrames);
  state.counters["living_us"] = a;
  state.counters["landed_us"] = b;
  state.counters["ratio"] = b > 0 ? a / b : 0.0;
}
BENCHMARK(BM_BabyFrameVsLandedFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace mimbelu
