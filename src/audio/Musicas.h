#pragma once
// Musicas: the background music on its own audio source (music mixer group, looping). At start
// one piece of `MusicasJuego` is picked at random; the item purchase panel swaps it for the
// shop piece while it is open:
//   Musicas::PonMusicaTienda(true);    // panel opens: remember the piece and where it was
//   Musicas::PonMusicaTienda(false);   // panel closes: the piece resumes where it was
// Unpaired calls change nothing: opening twice keeps what was remembered the first time, and
// closing with nothing remembered leaves the music as it is.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

class AudioClip;
class AudioSource;

class Musicas : public Component, public SceneInstance<Musicas, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(Musicas, Component)

  inline static bool& creado = created;

  std::vector<std::shared_ptr<AudioClip>> MusicasJuego;
  std::shared_ptr<AudioClip> MusicaTienda;
  Ref<AudioSource> source;           // taken from its own object when created
  std::shared_ptr<AudioClip> last;   // the piece the shop music interrupted
  float tiempo = 0;                  // where it was, in seconds
  bool enTienda = false;             // the shop music replaced `last`

  static void PonMusicaAleatoria();
  static void PonMusicaTienda(bool pon);
  void PonMusicaAleatoriaNoStatic();
  void PonMusicaTiendaNoStatic(bool pon);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace mimbelu
