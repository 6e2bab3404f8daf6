/*
 * Holds the one shared ProjectSettings object and answers tag, layer and assets directory lookups.
 * Load edits a copy of the current settings and assigns it back only at the end, so a file that
 * cannot be opened or parsed changes nothing. The layer functions read the shared object at call
 * time, so a number or mask worked out before a Load may not match the names after it.
 */
#include "engine/core/Project.h"

#include <algorithm>
#include <fstream>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"

namespace mimbelu {

// The lambda runs once, on the first call, so the built-in tags and layers exist before any Load.
// The reference is mutable, and Load replaces the settings through it.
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
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // test catches.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error(fmt::format("project settings {} is not valid JSON; using defaults", file.string()));
    return false;
  }
  // A bad value is refused with one line and its setting keeps the value it had; the rest of
  // the file still applies.
  JsonReport report(file.string());
  auto refuse = [&](const std::string& path, const std::string& why) { report.Error(path, why + "; the default is kept"); };
  // Starting from the current settings means a key missing from the file keeps its value. Layers
  // merge by number: {"Ground": 8} fills slot 8 and leaves the other slots alone.
  ProjectSettings s = Get();
  std::string err;
  if (auto it = j.find("tags"); it != j.end()) {
    std::vector<std::string> tags;
    bool ok = it->is_array();
    if (!ok) refuse("/tags", "expected a list of strings, found " + JsonTypeName(*it));
    // The first bad element ends the loop and the whole list is dropped, never half applied.
    for (size_t i = 0; ok && i < it->size(); ++i) {
      std::string tag;
      ok = jsonread::String((*it)[i], tag, err);
      if (ok) tags.push_back(std::move(tag));
      else refuse(JsonPath("/tags", i), err);
    }
    if (ok) s.tags = std::move(tags);
  }
  if (auto it = j.find("layers"); it != j.end()) {
    if (!it->is_object()) refuse("/layers", "expected an object of layer numbers, found " + JsonTypeName(*it));
    else
      for (auto& [name, number] : it->items()) {
        int32_t n = 0;
        if (!jsonread::Int32(number, n, err)) refuse(JsonPath("/layers", name), err);
        else if (n < 0 || n >= 32) refuse(JsonPath("/layers", name), fmt::format("layer number {} is outside 0..31", n));
        else s.layerNames[n] = name;
      }
  }
  if (auto it = j.find("fixedStep"); it != j.end()) {
    float step = 0;
    if (!jsonread::Float(*it, step, err)) refuse("/fixedStep", err);
    else if (!(step > 0.0f && step <= 1.0f)) refuse("/fixedStep", fmt::format("{} is not a usable step (above 0, at most 1)", step));
    else s.fixedStep = step;
  }
  if (auto it = j.find("canvas"); it != j.end()) {
    if (!it->is_object()) {
      refuse("/canvas", "expected an object, found " + JsonTypeName(*it));
    } else {
      for (auto [key, size] : {std::pair{"width", &s.canvasWidth}, std::pair{"height", &s.canvasHeight}}) {
        auto v = it->find(key);
        if (v == it->end()) continue;
        int32_t n = 0;
        const std::string path = JsonPath("/canvas", key);
        if (!jsonread::Int32(*v, n, err)) refuse(path, err);
        else if (n < 1) refuse(path, fmt::format("a canvas {} of {} is not usable", key, n));
        else *size = n;
      }
    }
  }
  Get() = std::move(s);
  return true;
}

int LayerMask::NameToLayer(std::string_view name) {
  const auto& s = ProjectSettings::Get();
  // The lowest number wins when two layers share a name. The empty check keeps an empty name from
  // matching an unnamed slot.
  for (int i = 0; i < 32; ++i)
    if (!s.layerNames[i].empty() && s.layerNames[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? ProjectSettings::Get().layerNames[layer] : std::string();
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // An unknown name gives -1, which Bit turns into 0, so it adds nothing to the mask. With the
  // built-in names, {"Default", "UI"} gives 1 | 32 = 33.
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
