#pragma once
// The test language pair of tests/fixtures/lang (English, ID 0, and Spanish, ID 7), with texts
// of their own so that tests do not depend on the shipped files:
//   auto manager = std::make_unique<LocalizationManager>();
//   manager->languageFiles = FixtureLanguages();   // before Awake
// FixtureText builds a language file in code for the cases a test needs to shape itself.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/TextAsset.h"

namespace mimbelu {

inline std::shared_ptr<TextAsset> FixtureLanguage(const std::string& name) {
  std::ifstream in(std::string(MIMBELU_FIXTURES_DIR) + "/lang/" + name + ".xml", std::ios::binary);
  auto asset = TextAsset::FromString(name, std::string(std::istreambuf_iterator<char>(in), {}));
  asset->file = "lang/" + name + ".xml";
  return asset;
}

inline std::vector<std::shared_ptr<TextAsset>> FixtureLanguages() {
  return {FixtureLanguage("en"), FixtureLanguage("es")};
}

inline std::shared_ptr<TextAsset> FixtureText(const std::string& name, std::string xml) {
  auto asset = TextAsset::FromString(name, std::move(xml));
  asset->file = name + ".xml";
  return asset;
}

}  // namespace mimbelu
