// Catalogue costs: parsing the shipped file and one a hundred times larger, and the item lookup
// every bar tile and command makes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "catalogue/CatalogueFile.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Project.h"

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

}  // namespace
}  // namespace mimbelu
