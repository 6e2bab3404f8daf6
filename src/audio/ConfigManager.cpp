/*
 * Turns the settings panel's events into changes on the music source, the global listener pause,
 * the volume mixer and the language manager. The two toggles share the flags musica and efectos,
 * which decide the direction of each switch and whether the music must be kept alive when the
 * listener is paused. The toggles save the preferences themselves, while the sliders leave storing
 * to the mixer component. With a reference unset, a warning is logged and whatever does not depend
 * on it still happens.
 */
#include "audio/ConfigManager.h"

#include "audio/MixLevels.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/Links.h"
#include "localization/LocalizationManager.h"

namespace mimbelu {

MIMBELU_REFLECT(ConfigManager) {
  r.Field("musicaDeFondo", &ConfigManager::musicaDeFondo);
  r.Field("mezclador", &ConfigManager::mezclador);
  r.Method("CambiaMusica", &ConfigManager::CambiaMusica);
  r.Method("CambiaEfectos", &ConfigManager::CambiaEfectos);
  r.Method("AbrirPilvo", &ConfigManager::AbrirPilvo);
  r.Method("AbrirFacebook", &ConfigManager::AbrirFacebook);
  r.Method("AbrirRate", &ConfigManager::AbrirRate);
  r.Method("AbrirJuegos", &ConfigManager::AbrirJuegos);
  r.Method("VolumenMusica", &ConfigManager::VolumenMusica);
  r.Method("VolumenEfectos", &ConfigManager::VolumenEfectos);
  r.Method("VolumenInterfaz", &ConfigManager::VolumenInterfaz);
  r.Method("CambiaIdioma", &ConfigManager::CambiaIdioma);
  r.Method("Musica", &ConfigManager::Musica);
  r.Method("Efectos", &ConfigManager::Efectos);
}

void ConfigManager::Awake() { ClaimInstance(this); }

void ConfigManager::OnDestroy() { ReleaseInstance(this); }

void ConfigManager::CambiaMusica() {
  if (musicaDeFondo) {
    // Set in both directions, because music switched on while effects are off has to play through
    // the listener pause, and MusicaSinPausa runs only at the moment effects go off.
    musicaDeFondo->ignoreListenerPause = true;
    musicaDeFondo->SetEnabled(false);
  } else {
    Log::Warning("ConfigManager: no background music source; only the setting changes", this);
  }
  if (musica) {
    musica = false;
    Preferences::SetInt("configmusica", 0);
  } else {
    if (musicaDeFondo) {
      musicaDeFondo->SetEnabled(true);
      musicaDeFondo->Play();
    }
    musica = true;
    Preferences::SetInt("configmusica", 1);
  }
  Preferences::Save();
}

void ConfigManager::CambiaEfectos() {
  if (!efectos) {
    AudioListener::pause = false;
    efectos = true;
    Preferences::SetInt("configeffects", 1);
    Preferences::Save();
    return;
  }
  // The pause silences every source that does not ignore it, so the music is restarted afterwards.
  // When musica is false the source stays disabled, and turning effects off does not bring back
  // music the player switched off.
  AudioListener::pause = true;
  efectos = false;
  Preferences::SetInt("configeffects", 0);
  Preferences::Save();
  if (musica) MusicaSinPausa();
}

void ConfigManager::MusicaSinPausa() {
  if (!musicaDeFondo) {
    Log::Warning("ConfigManager: no background music source to keep playing", this);
    return;
  }
  musicaDeFondo->ignoreListenerPause = true;
  musicaDeFondo->SetEnabled(false);
  musicaDeFondo->SetEnabled(true);
  musicaDeFondo->Play();
}

void ConfigManager::Abrir(const char* target) { Services::OpenLinkTarget(target); }

void ConfigManager::AbrirPilvo() { Abrir("pilvo"); }
void ConfigManager::AbrirFacebook() { Abrir("facebook"); }
void ConfigManager::AbrirRate() { Abrir("rate"); }
void ConfigManager::AbrirJuegos() { Abrir("juegos"); }

// The slider's value is heard at once and kept for the next run; the mixer then shows what it
// took (a value it clamps moves the slider back).
void ConfigManager::VolumenMusica(float v) {
  if (!mezclador) return Log::Warning("ConfigManager: no volume mixer for the music slider", this);
  // The level goes in first because CambiaronVolumenes shows and stores what the mixer component
  // holds. If the setter refuses v, the second call puts the previous level back on the slider.
  mezclador->SetMusicLvl(v);
  mezclador->CambiaronVolumenes();
}

void ConfigManager::VolumenEfectos(float v) {
  if (!mezclador) return Log::Warning("ConfigManager: no volume mixer for the effects slider", this);
  mezclador->SetSfxLvl(v);
  mezclador->CambiaronVolumenes();
}

void ConfigManager::VolumenInterfaz(float v) {
  if (!mezclador) return Log::Warning("ConfigManager: no volume mixer for the interface slider", this);
  mezclador->SetInterfaceLvl(v);
  mezclador->CambiaronVolumenes();
}

}  // namespace mimbelu

namespace mimbelu {

void ConfigManager::CambiaIdioma(int id) {
  LocalizationManager* idiomas = LocalizationManager::instance;
  if (!idiomas) return Log::Warning("ConfigManager: no language manager; the language stays", this);
  // The id is matched against languageID and is not a position in the list, so only the identifier
  // of a loaded language reaches SetCurrentID.
  for (const Language& l : idiomas->languages)
    if (l.languageID == id) return idiomas->SetCurrentID(id);
  Log::Warning("ConfigManager: no language " + std::to_string(id) + " is loaded; the language stays", this);
}

}  // namespace mimbelu
