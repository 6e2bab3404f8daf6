// Cost of reading the nine shipped language files into the lookup tables (what the game does
// once at start), against parsing the same XML text with pugixml alone, no tables built, as the
// baseline; and the cost of one GetText at its worst (the last key of the file).
#include <string>
#include <vector>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/resources/Resources.h"
#include "localization/LocalizationManager.h"

namespace mimbelu {
namespace {

const char* const kFiles[] = {"lang/en", "lang/ja", "lang/ko", "lang/zh", "lang/de",
                              "lang/fr", "lang/pt", "lang/es", "lang/it"};

std::vector<std::shared_ptr<TextAsset>> ShippedFiles() {
  std::vector<std::shared_ptr<TextAsset>> files;
  for (const char* f : kFiles)
    if (auto t = Resources::Load<TextAsset>(f)) files.push_back(t);
  return files;
}

size_t Bytes(const std::vector<std::shared_ptr<TextAsset>>& files) {
  size_t n = 0;
  for (const auto& f : files) n += f->text.size();
  return n;
}

void BM_LoadNineLanguageFiles(benchmark::State& state) {
  const auto files = ShippedFiles();
  if (files.size() != 9) return state.SkipWithError("the shipped language files did not load");
  for (auto _ : state) {
    std::vector<Language> languages(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      std::string error;
      if (!LocalizationManager::ParseLanguage(files[i]->text, files[i]->file, languages[i], error))
        return state.SkipWithError(error.c_str());
    }
    benchmark::DoNotOptimize(languages.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(files)));
}
BENCHMARK(BM_LoadNineLanguageFiles)->Unit(benchmark::kMicrosecond);

// Baseline: pugixml parses the same nine texts; nothing is kept.
void BM_PugixmlParseNineFiles(benchmark::State& state) {
  const auto files = ShippedFiles();
  if (files.size() != 9) return state.SkipWithError("the shipped language files did not load");
  for (auto _ : state)
    for (const auto& f : files) {
      pugi::xml_document doc;
      const auto result = doc.load_buffer(f->text.data(), f->text.size(), pugi::parse_default, pugi::encoding_utf8);
      benchmark::DoNotOptimize(result.status);
    }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes(files)));
}
BENCHMARK(BM_PugixmlParseNineFiles)->Unit(benchmark::kMicrosecond);

// The whole start of the manager in a scene (its Awake: language choice, the nine files read).
void BM_ManagerStart(benchmark::State& state) {
  const auto files = ShippedFiles();
  if (files.size() != 9) return state.SkipWithError("the shipped language files did not load");
  Preferences::ResetInMemory();
  Scene scene;
  scene.MakeActive();
  for (auto _ : state) {
    GameObject& go = scene.CreateObject("LocalizationManager");
    auto owned = std::make_unique<LocalizationManager>();
    owned->languageFiles = files;
    go.AddComponentDeferred(std::move(owned));
    scene.AwakeTree(go);
    state.PauseTiming();
    scene.DestroyImmediate(&go);
    scene.Frame(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ManagerStart)->Unit(benchmark::kMicrosecond);

// GetText of the key that comes last in the file of the current language (Korean, the third
// of the nine): a walk over two languages' keys before the one that answers.
void BM_GetTextLastKey(benchmark::State& state) {
  const auto files = ShippedFiles();
  if (files.size() != 9) return state.SkipWithError("the shipped language files did not load");
  Preferences::ResetInMemory();
  Preferences::SetInt("idioma", 2);
  Scene scene;
  scene.MakeActive();
  GameObject& go = scene.CreateObject("LocalizationManager");
  auto owned = std::make_unique<LocalizationManager>();
  owned->languageFiles = files;
  go.AddComponentDeferred(std::move(owned));
  scene.AwakeTree(go);
  const LocalizationManager* manager = LocalizationManager::instance;
  std::string last;
  for (const Language& l : manager->languages)
    if (l.languageID == 2 && !l.textKeyValueList.empty()) last = l.textKeyValueList.back().key;
  if (last.empty()) return state.SkipWithError("no Korean texts");
  for (auto _ : state) benchmark::DoNotOptimize(LocalizationManager::GetText(last));
  Preferences::ResetInMemory();
}
BENCHMARK(BM_GetTextLastKey);

}  // namespace
}  // namespace mimbelu
