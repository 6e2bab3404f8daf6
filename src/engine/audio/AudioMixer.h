#pragma once
// AudioMixer: named output groups, each with a level in decibels exposed as a float parameter.
// The game's mixer (AudioMixer::Main(), also loadable as the resource "audio/mixer") has three
// groups, each reached by its exposed parameter:
//   group "music"      parameter "musicVol"
//   group "effects"    parameter "sfxVol"
//   group "interface"  parameter "InterfaceVol"
// An AudioSource picks its group by name (AudioSource::outputGroup); an empty or unknown name
// plays straight to the output at 0 dB.
//
//   mixer->SetFloat("sfxVol", -12.0f);           // effects at a quarter of their amplitude
//   float db; if (mixer->GetFloat("musicVol", db)) ...
// Levels are clamped to -80..+20 dB; -80 dB and below is silence. The levels go back to their
// authored values (0 dB) when a scene is torn down, so every test starts from the same mix.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace mimbelu {

struct AudioMixerGroup {
  std::string name;       // "music", "effects", "interface"
  std::string parameter;  // the exposed parameter that sets its level
  float volumeDb = 0.0f;
  float authoredDb = 0.0f;  // the level it returns to on Reset()
};

class AudioMixer : public Asset {
public:
  static constexpr float kMinDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  // The process-wide mixer every source plays through.
  static const std::shared_ptr<AudioMixer>& Main();

  // Sets an exposed parameter (decibels); false (and a warning) for an unknown name.
  bool SetFloat(std::string_view parameter, float dB);
  // Reads an exposed parameter; false when there is no such parameter.
  bool GetFloat(std::string_view parameter, float& dB) const;
  // Linear gain of a group by name (1 for an empty or unknown name).
  float GroupGain(std::string_view group) const;
  const AudioMixerGroup* FindGroup(std::string_view group) const;
  const std::vector<AudioMixerGroup>& groups() const { return groups_; }
  void AddGroup(std::string name, std::string parameter, float dB = 0.0f);
  // Every group back to its authored level.
  void Reset();

  // 0 dB → 1, -6 dB → ~0.5, kMinDb and below → 0.
  static float DbToLinear(float dB);
  static float LinearToDb(float gain);

private:
  std::vector<AudioMixerGroup> groups_;
};

}  // namespace mimbelu
