#pragma once
// Project settings from assets/project.json: tags, layer names and numbers, the fixed physics
// step and the canvas reference size. Loaded once at start; tests may load their own.
//
//   int suelo = LayerMask::NameToLayer("Ground");
//   uint32_t mask = LayerMask::GetMask({"Ground", "ColisionUsuario"}) | LayerMask::Bit(18);
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace mimbelu {

struct ProjectSettings {
  std::vector<std::string> tags;
  std::string layerNames[32];
  float fixedStep = 0.02f;
  int canvasWidth = 1366;
  int canvasHeight = 768;

  // Reads the file; on a missing or malformed file logs an error and keeps the built-in
  // defaults (false). A bad value ("width": 1e30, a layer number 40) is refused with an error
  // line naming its path, and that setting keeps its value.
  static bool Load(const std::filesystem::path& file);
  static ProjectSettings& Get();
  bool HasTag(std::string_view tag) const;
};

class LayerMask {
public:
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
  static constexpr uint32_t Everything = 0xFFFFFFFFu;
};

// Where authored content lives (assets/); settable for tests and the --assets option.
class AssetsDir {
public:
  static const std::filesystem::path& Get();
  static void Set(const std::filesystem::path& dir);
};

}  // namespace mimbelu
