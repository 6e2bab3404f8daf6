// Catalogue costs: parsing the shipped file and one a hundred times larger, and the item lookup
// every bar tile and command makes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "catalogue/CatalogueFile.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredDate.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

std::string ShippedText() {
  std::ifstream in(AssetsDir::Get() / "catalogue.json");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped records repeated `times` times, each copy with its own ids.
std::string SyntheticText(int times) {
  const auto doc = nlohmann::json::parse(ShippedText());
  nlohmann::json big = {{"items", nlohmann::json::array()}, {"rooms", nlohmann::json::array()}};
  for (int t = 0; t < times; ++t) {
    const std::string suffix = "_" + std::to_string(t);
    for (auto item : doc["items"]) {
      item["id"] = item["id"].get<std::string>() + suffix;
      big["items"].push_back(item);
    }
    for (auto room : doc["rooms"]) {
      room["id"] = room["id"].get<std::string>() + suffix;
      for (auto& id : room["presenteIZ"]) id = id.get<std::string>() + suffix;
      big["rooms"].push_back(room);
    }
  }
  return big.dump();
}

void BM_LoadShippedCatalogue(benchmark::State& state) {
  const std::string text = ShippedText();
  for (auto _ : state) {
    Catalogue c = ParseCatalogueText(text, "catalogue.json");
    benchmark::DoNotOptimize(c.items.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadShippedCatalogue)->Unit(benchmark::kMicrosecond);

void BM_LoadCatalogue100x(benchmark::State& state) {
  const std::string text = SyntheticText(100);
  for (auto _ : state) {
    Catalogue c = ParseCatalogueText(text, "big.json");
    benchmark::DoNotOptimize(c.items.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadCatalogue100x)->Unit(benchmark::kMillisecond);

// Looks up the last item of the list (the longest walk), over the shipped list and the 100x one.
void BM_FindByIDNoStatic(benchmark::State& state) {
  Catalogue c = ParseCatalogueText(state.range(0) == 1 ? ShippedText() : SyntheticText(static_cast<int>(state.range(0))), "c");
  ItemsDatabase db;
  db.items.items = c.items;
  const std::string last = c.items.back()->id;
  for (auto _ : state) benchmark::DoNotOptimize(db.FindByIDNoStatic(last));
  state.counters["items"] = static_cast<double>(c.items.size());
}
BENCHMARK(BM_FindByIDNoStatic)->Arg(1)->Arg(100);

// One frame of rubbing a sponge over the baby: range(0) = 0 while the accumulator fills,
// 1 once the sponge is saturated (every frame cleans, pays fifths and saves: the costly case).
void BM_RubbingFrame(benchmark::State& state) {
  Preferences::ResetInMemory();
  Log::SetQuiet(true);
  Screen::SetSize(1366, 768);
  Scene scene;
  GameObject& go = scene.CreateObject("BebeGeometria");
  auto* vitals = go.AddComponent<ControlVariables>();
  vitals->an = scene.CreateObject("cuerpo", &go.transform()).AddComponent<Animator>();
  vitals->anCara = scene.CreateObject("cara", &go.transform()).AddComponent<Animator>();
  InterfazBaseItem esponja;
  esponja.id = "esponja";
  esponja.MsgUser = InterfazBaseItem::MensajeParaUsuario::ModoLimpiar;
  esponja.satura = true;
  esponja.limite = 2;
  esponja.horaslimite = 3;
  esponja.felicidad = 2;
  esponja.salud = 2;
  Preferences::SetString("esponja", EncodeStoredDate(DateTime::Now()));
  Preferences::SetFloat("esponjavalue", 50.0f);
  const bool saturado = state.range(0) == 1;
  float x = 100;
  for (auto _ : state) {
    vitals->monedaacumulada = saturado ? 11.0f : 0.0f;
    vitals->suciedad = 50.0f;
    x = x > 1000 ? 100 : x + 5;
    Input::SetMousePosition({x, 300});
    vitals->esteItemEstaSobreTi(esponja);
  }
  Log::SetQuiet(false);
  Preferences::ResetInMemory();
}
BENCHMARK(BM_RubbingFrame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace mimbelu
