// Fuzzes the animation clip loader: parse any bytes as a clip file, then sample what loaded on
// a small rig at times from the input itself (before the start, past the end, inside), so the
// tracks, keys and interpolation the loader let in are all evaluated.
//   build/fuzz/fuzz/anim_clip_fuzz -dict=fuzz/anim_clip.dict -max_total_time=60 /tmp/new fuzz/corpus/anim_clip
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace mimbelu;
  static const bool init = [] {
    Log::SetQuiet(true);
    return true;
  }();
  (void)init;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  const auto clip = AnimationClip::FromText(text, "anim/clips/fuzz.json", &errors);
  if (!clip) return 0;

  Scene scene;
  GameObject& root = scene.CreateObject("Bebe");
  Transform& cadera = scene.CreateObject("Cadera", &root.transform()).transform();
  scene.CreateObject("Cabeza", &cadera);
  scene.CreateObject("Brazo", &root.transform());

  // The last bytes of the input as sample times, plus the edges of the clip.
  std::vector<float> times = {0.0f, clip->length, -1.0f, clip->length * 2.5f + 0.1f};
  for (size_t i = 0; i + sizeof(float) <= size && times.size() < 8; i += sizeof(float)) {
    float t;
    std::memcpy(&t, data + size - i - sizeof(float), sizeof(float));
    if (std::isfinite(t)) times.push_back(t);
  }
  for (float t : times) {
    clip->SampleAnimation(root, clip->WrapTime(t));
    clip->SampleAnimation(root, t);
  }
  return 0;
}
