#include "engine/core/Project.h"

#include <algorithm>
#include <fstream>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace mimbelu {

ProjectSettings& ProjectSettings::Get() {
  static ProjectSettings settings = [] {
    ProjectSettings s;
    s.tags = {"Untagged", "MainCamera"};
    s.layerNames[0] = "Default";
    s.layerNames[5] = "UI";
    return s;
  }();
  return settings;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool ProjectSettings::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Log::Error(fmt::format("project settings {} not found; using defaults", file.string()));
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error(fmt::format("project settings {} is not valid JSON; using defaults", file.string()));
    return false;
  }
  ProjectSettings s = Get();
  try {
    if (j.contains("tags")) s.tags = j.at("tags").get<std::vector<std::string>>();
    if (j.contains("layers"))
      for (auto& [name, number] : j.at("layers").items()) {
        const int n = number.get<int>();
        if (n < 0 || n >= 32) {
          Log::Error(fmt::format("project settings: layer {} has number {} outside 0..31", name, n));
          continue;
        }
        s.layerNames[n] = name;
      }
    if (j.contains("fixedStep")) s.fixedStep = j.at("fixedStep").get<float>();
    if (j.contains("canvas")) {
      s.canvasWidth = j.at("canvas").value("width", s.canvasWidth);
      s.canvasHeight = j.at("canvas").value("height", s.canvasHeight);
    }
  } catch (const std::exception& e) {
    Log::Error(fmt::format("project settings {}: {}; using defaults", file.string(), e.what()));
    return false;
  }
  if (!(s.fixedStep > 0.0f && s.fixedStep <= 1.0f)) {
    Log::Error(fmt::format("project settings: fixedStep {} is not usable; using 0.02", s.fixedStep));
    s.fixedStep = 0.02f;
  }
  Get() = std::move(s);
  return true;
}

int LayerMask::NameToLayer(std::string_view name) {
  const auto& s = ProjectSettings::Get();
  for (int i = 0; i < 32; ++i)
    if (!s.layerNames[i].empty() && s.layerNames[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? ProjectSettings::Get().layerNames[layer] : std::string();
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) mask |= Bit(NameToLayer(n));
  return mask;
}

namespace {
std::filesystem::path& AssetsPath() {
  static std::filesystem::path p = MIMBELU_ASSETS_DIR;
  return p;
}
}  // namespace
const std::filesystem::path& AssetsDir::Get() { return AssetsPath(); }
void AssetsDir::Set(const std::filesystem::path& dir) { AssetsPath() = dir; }

}  // namespace mimbelu
