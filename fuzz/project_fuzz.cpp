// Fuzzes the project settings loader (assets/project.json): any bytes as the file, then the
// settings read back through the layer and tag queries. Each input starts from the built-in
// defaults, as a fresh start would.
//   build/fuzz/fuzz/project_fuzz -dict=fuzz/project.dict -max_total_time=60 /tmp/new fuzz/corpus/project
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Project.h"

namespace {
// Load reads a path, so each input goes through one scratch file, removed at exit.
std::filesystem::path g_file;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mimbelu;
  static const ProjectSettings defaults = [] {
    Log::SetQuiet(true);
    g_file = std::filesystem::temp_directory_path() / ("mimbelu_project_fuzz_" + std::to_string(::getpid()) + ".json");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove(g_file, ec);
    });
    return ProjectSettings::Get();
  }();
  const std::filesystem::path& file = g_file;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ProjectSettings::Get() = defaults;
  ProjectSettings::Load(file);
  const ProjectSettings& s = ProjectSettings::Get();
  if (!(s.fixedStep > 0.0f && s.fixedStep <= 1.0f)) __builtin_trap();  // Load promises a usable step
  for (int layer = 0; layer < 32; ++layer) {
    const std::string name = LayerMask::LayerToName(layer);
    if (!name.empty() && LayerMask::NameToLayer(name) < 0) __builtin_trap();
  }
  for (const auto& tag : s.tags)
    if (!s.HasTag(tag)) __builtin_trap();
  return 0;
}
