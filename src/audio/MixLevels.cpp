/*
 * Keeps three volume levels in step between the mixer, the settings sliders and the preferences.
 * Each setter goes through Apply, which checks and limits the value before it reaches the field
 * and the mixer; CambiaronVolumenes then copies the fields to the sliders and the preferences.
 * Each preference key is also the mixer parameter's name.
 */
#include "audio/MixLevels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <fmt/format.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/Preferences.h"
#include "ui/InterfaceManager.h"

namespace mimbelu {

MIMBELU_REFLECT(MixLevels) {
  r.Field("NivelMusica", &MixLevels::NivelMusica);
  r.Field("NivelEfectos", &MixLevels::NivelEfectos);
  r.Field("NivelInterfaz", &MixLevels::NivelInterfaz);
  r.Field("masterMixer", &MixLevels::masterMixer);
  r.Method("SetSfxLvl", &MixLevels::SetSfxLvl);
  r.Method("SetMusicLvl", &MixLevels::SetMusicLvl);
  r.Method("SetInterfaceLvl", &MixLevels::SetInterfaceLvl);
  r.Method("CambiaronVolumenes", &MixLevels::CambiaronVolumenes);
}

void MixLevels::Awake() {
  // A key stored with another type reads as NaN, which Apply refuses with a log line.
  const float damaged = std::numeric_limits<float>::quiet_NaN();
  // Without a stored key the level keeps the value its field already has, and the mixer is not
  // touched.
  if (Preferences::HasKey("sfxVol")) SetSfxLvl(Preferences::GetFloat("sfxVol", damaged));
  if (Preferences::HasKey("musicVol")) SetMusicLvl(Preferences::GetFloat("musicVol", damaged));
  if (Preferences::HasKey("InterfaceVol")) SetInterfaceLvl(Preferences::GetFloat("InterfaceVol", damaged));
}

void MixLevels::Start() {
  InterfaceManager::SetSfxLvl(NivelEfectos);
  InterfaceManager::SetMusicLvl(NivelMusica);
  InterfaceManager::SetInterfaceLvl(NivelInterfaz);
}

void MixLevels::SetSfxLvl(float Lvl) { Apply(NivelEfectos, "sfxVol", Lvl); }
void MixLevels::SetMusicLvl(float Lvl) { Apply(NivelMusica, "musicVol", Lvl); }
void MixLevels::SetInterfaceLvl(float Lvl) { Apply(NivelInterfaz, "InterfaceVol", Lvl); }

void MixLevels::Apply(float& nivel, const char* parameter, float Lvl) {
  // Must come before the clamp: comparisons with NaN are false, so std::clamp would let it
  // through. Infinities are refused too, not limited.
  if (!std::isfinite(Lvl)) {
    Log::Warning(fmt::format("MixLevels: {} {} is not a level; kept at {}", parameter, Lvl, nivel), this);
    return;
  }
  // nivel refers to the caller's field, so the sliders and preferences later receive the limited
  // value; it changes even when no mixer is set.
  nivel = std::clamp(Lvl, AudioMixer::kMinDb, AudioMixer::kMaxDb);
  if (masterMixer) masterMixer->SetFloat(parameter, nivel);
}

void MixLevels::CambiaronVolumenes() {
  Log::Message("Se Cambiaron los volumenes ", this);
  InterfaceManager::SetSfxLvl(NivelEfectos);
  InterfaceManager::SetMusicLvl(NivelMusica);
  InterfaceManager::SetInterfaceLvl(NivelInterfaz);
  // All three levels are written whichever slider moved, so after the first change every key
  // exists at the next Awake.
  Preferences::SetFloat("musicVol", NivelMusica);
  Preferences::SetFloat("sfxVol", NivelEfectos);
  Preferences::SetFloat("InterfaceVol", NivelInterfaz);
}

}  // namespace mimbelu
