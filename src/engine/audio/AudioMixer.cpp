/*
 * Keeps a decibel level per named mixer group and converts it to the linear gain used in mixing.
 * Main() builds the one shared mixer on first use, and the generator at the end hands out that
 * same object, so a level set through the loaded resource changes the shared mix. Adding groups
 * and setting, reading or resetting levels hold the AudioEngine's mutex.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <fmt/format.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"

namespace mimbelu {

const std::shared_ptr<AudioMixer>& AudioMixer::Main() {
  static const std::shared_ptr<AudioMixer> mixer = [] {
    auto m = std::make_shared<AudioMixer>();
    m->path = "audio/mixer";
    m->AddGroup("music", "musicVol");
    m->AddGroup("effects", "sfxVol");
    m->AddGroup("interface", "InterfaceVol");
    return m;
  }();
  return mixer;
}

void AudioMixer::AddGroup(std::string name, std::string parameter, float dB) {
  std::lock_guard lock(AudioEngine::Get().mutex());
  // The level is stored twice: SetFloat changes the first copy, and Reset() restores it from the
  // second.
  groups_.push_back({std::move(name), std::move(parameter), dB, dB});
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
  std::lock_guard lock(AudioEngine::Get().mutex());
  for (auto& g : groups_) {
    if (g.parameter != parameter) continue;
    // Infinity or NaN keeps the current level yet still returns true, because the parameter
    // exists; 35 becomes 20.
    g.volumeDb = std::isfinite(dB) ? std::clamp(dB, kMinDb, kMaxDb) : g.volumeDb;
    return true;
  }
  Log::Warning(fmt::format("AudioMixer: no exposed parameter \"{}\"", parameter));
  return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
  std::lock_guard lock(AudioEngine::Get().mutex());
  for (const auto& g : groups_)
    if (g.parameter == parameter) {
      dB = g.volumeDb;
      return true;
    }
  return false;
}

// The pointer refers into groups_, so a later AddGroup may invalidate it.
const AudioMixerGroup* AudioMixer::FindGroup(std::string_view group) const {
  for (const auto& g : groups_)
    if (g.name == group) return &g;
  return nullptr;
}

float AudioMixer::GroupGain(std::string_view group) const {
  const auto* g = FindGroup(group);
  return g ? DbToLinear(g->volumeDb) : 1.0f;
}

void AudioMixer::Reset() {
  std::lock_guard lock(AudioEngine::Get().mutex());
  for (auto& g : groups_) g.volumeDb = g.authoredDb;
}

float AudioMixer::DbToLinear(float dB) {
  // The negated test sends NaN to silence too, and makes -80 exactly 0 where the formula would
  // give 0.0001.
  if (!(dB > kMinDb)) return 0.0f;
  return std::pow(10.0f, dB / 20.0f);
}

float AudioMixer::LinearToDb(float gain) {
  if (!(gain > 0.0f)) return kMinDb;
  // A gain of 0.5 gives about -6.02; 0.00001 would give -100 and is raised to -80.
  return std::max(kMinDb, 20.0f * std::log10(gain));
}

MIMBELU_STATIC_RESET(AudioMixer) { AudioMixer::Main()->Reset(); }

namespace {
const bool kMixerGenerator = [] {
  Resources::RegisterGenerator("audio/mixer", [](const GeneratorArgs&) -> std::shared_ptr<Asset> {
    return AudioMixer::Main();
  });
  return true;
}();
}  // namespace

}  // namespace mimbelu
