#pragma once
// Sonidos: the interface sounds, one scene object with an audio source of its own (on the
// interface mixer group). Panels, tiles and counters call the class-wide fronts; each plays its
// clip once, overlapping whatever plays, at its own volume scale:
//   Sonidos::SonidoAbrirPanel();      // AbrirPanel at 0.6
//   Sonidos::SonidoBoton();           // Boton at 1
// The fronts do nothing while no Sonidos exists (headless tests of other subsystems).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

class AudioClip;
class AudioSource;

class Sonidos : public Component, public SceneInstance<Sonidos, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(Sonidos, Component)

  // `created` under the name the fronts' callers use.
  inline static bool& creado = created;

  std::shared_ptr<AudioClip> Boton, AvanceNivel, AbrirPanel, CerrarPanel, IncrementoVidas, IncrementoEstrellas,
      CompraBien;
  Ref<AudioSource> source;  // taken from its own object when created

  static void SonidoBoton();
  static void SonidoAbrirPanel();
  static void SonidoCerrarPanel();
  static void SonidoCompraBien();
  static void SonidoIncrementoEstrellas();

  void SonidoBotonNoStatic();
  void SonidoAbrirPanelNoStatic();
  void SonidoCerrarPanelNoStatic();
  void SonidoCompraBienNoStatic();
  void SonidoIncrementoEstrellasNoStatic();
  void SonidoAvanceNivel();
  void SonidoIncrementoVidas();

  void Awake() override;
  void OnDestroy() override;

private:
  void Suena(const std::shared_ptr<AudioClip>& clip, float volumeScale);
};

}  // namespace mimbelu
