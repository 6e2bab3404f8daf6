#pragma once
// ConfigManager: the settings panel's actions — background music on or off, all sound on or off
// (the music may go on while effects are silent), the volume sliders, and the four links out of
// the game. Every run starts with music and effects on; the toggles act on the current state
// and write "configmusica" / "configeffects" (1 on, 0 off), which nothing reads back.
//
//   config->CambiaEfectos();      // effects off: the global sound pause, the music keeps playing
//   config->CambiaMusica();       // music off (it stays off while effects are off too)
//   config->VolumenMusica(-12);   // a slider moved: the mixer's level, kept for the next run
//   config->AbrirPilvo();         // the maker's site, through the links service
//
// It sits on the interface's object, so the settings panel's controls reach it, and is bound
// by the main scene to the music's source (`musicaDeFondo`) and the volume mixer (`mezclador`).
// The link addresses are the platform's settings; the game names only the targets.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

class AudioSource;
class MixLevels;

class ConfigManager : public Component, public SceneInstance<ConfigManager, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(ConfigManager, Component)

  Ref<AudioSource> musicaDeFondo;
  Ref<MixLevels> mezclador;

  void CambiaMusica();
  void CambiaEfectos();
  // The link targets' names in the platform settings: "pilvo", "facebook", "rate", "juegos".
  void AbrirPilvo();
  void AbrirFacebook();
  void AbrirRate();
  void AbrirJuegos();
  // What the settings panel's sliders call with their new value (the mixer's decibels).
  void VolumenMusica(float v);
  void VolumenEfectos(float v);
  void VolumenInterfaz(float v);
  // The settings panel's language buttons: the language of that identifier, if one is loaded.
  void CambiaIdioma(int id);

  bool Musica() const { return musica; }
  bool Efectos() const { return efectos; }

  void Awake() override;
  void OnDestroy() override;

private:
  // The music goes on through the global pause: restarted on its source, which ignores it.
  void MusicaSinPausa();
  void Abrir(const char* target);

  bool efectos = true;
  bool musica = true;
};

}  // namespace mimbelu
