#pragma once
// A scene of the test's own with named constant clips and sources, and what the engine plays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

namespace mimbelu::soundtest {

// A clip of `seconds` of silence-free samples, named so the engine's records show which it is.
inline std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 2.0f) {
  const int rate = 8000;
  return AudioClip::FromSamples(name, rate, 1, std::vector<float>(static_cast<size_t>(seconds * rate), 0.25f));
}

class SoundScene : public ::testing::Test {
protected:
  Scene scene;

  AudioSource* Source(GameObject& go, const char* group, bool loop = false) {
    auto* s = go.AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->outputGroup = group;
    s->loop = loop;
    return s;
  }
  // What sounds on one source now: "clip" for the main voice, "clip*" for a one-shot.
  static std::vector<std::string> Playing(const AudioSource* s) {
    std::vector<std::string> out;
    for (const auto& v : AudioEngine::Get().Voices())
      if (v.source == s) out.push_back(v.clip + (v.oneShot ? "*" : ""));
    return out;
  }
};

}  // namespace mimbelu::soundtest
