// Synthesized clips: every named sound loads by path, has sound in it, stays in range and is
// the same every time; an unknown name is a warned beep, not a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace mimbelu {
namespace {

TEST(SynthClipsTest, EveryGameSoundLoadsByPathWithAudibleInRangeSamples) {
  for (const char* name : {"lloro", "risa", "boton", "pop", "panel", "estrella", "burbujas", "tos", "musica"}) {
    auto clip = Resources::Load<AudioClip>(std::string("audio/synth/") + name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length(), 0.05f) << name;
    float peak = 0;
    for (float s : clip->data) {
      ASSERT_TRUE(std::isfinite(s)) << name;
      peak = std::max(peak, std::abs(s));
    }
    EXPECT_GT(peak, 0.05f) << name;
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_EQ(SynthesizeClip(name)->data, clip->data) << name;  // deterministic
  }
  EXPECT_GT(Resources::Load<AudioClip>("audio/synth/musica")->length(), 10.0f);  // a loop, not a jingle
}

TEST(SynthClipsTest, UnknownNameGivesABeepAndAWarning) {
  Log::Capture log;
  auto clip = SynthesizeClip("trompeta");
  ASSERT_TRUE(clip);
  EXPECT_GT(clip->samples(), 0);
  EXPECT_TRUE(log.Contains("trompeta"));
}

}  // namespace
}  // namespace mimbelu
