#pragma once
// MixLevels: the three volume levels (music, effects, interface), in the mixer's decibels. When
// created it applies the stored "sfxVol", "musicVol" and "InterfaceVol" to the mixer; at start it
// shows the levels in force on the settings sliders. The settings panel moves the levels with
// the setters and keeps them for the next run with CambiaronVolumenes:
//   mix->SetMusicLvl(-12);          // heard at once, lasts until the game ends
//   mix->CambiaronVolumenes();      // stored (the store is written at its next save)
// A level that is not a number is refused with a log line; the others are kept to the mixer's
// range, so the slider shows what is heard.
#include <memory>

#include "engine/core/Component.h"

namespace mimbelu {

class AudioMixer;

class MixLevels : public Component {
  MIMBELU_COMPONENT(MixLevels, Component)

  float NivelMusica = 0, NivelEfectos = 0, NivelInterfaz = 0;
  std::shared_ptr<AudioMixer> masterMixer;

  void SetSfxLvl(float Lvl);
  void SetMusicLvl(float Lvl);
  void SetInterfaceLvl(float Lvl);
  void CambiaronVolumenes();

  void Awake() override;
  void Start() override;

private:
  void Apply(float& nivel, const char* parameter, float Lvl);
};

}  // namespace mimbelu
