#include "audio/Musicas.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(Musicas) {
  r.Field("MusicasJuego", &Musicas::MusicasJuego);
  r.Field("MusicaTienda", &Musicas::MusicaTienda);
  r.Field("tiempo", &Musicas::tiempo);
  r.Field("enTienda", &Musicas::enTienda);
  r.Method("PonMusicaAleatoria", &Musicas::PonMusicaAleatoriaNoStatic);
  r.Method("PonMusicaTienda", &Musicas::PonMusicaTiendaNoStatic);
}

void Musicas::Awake() {
  ClaimInstance(this);
  source = GetComponent<AudioSource>();
}

void Musicas::Start() { PonMusicaAleatoria(); }

void Musicas::OnDestroy() { ReleaseInstance(this); }

void Musicas::PonMusicaAleatoria() { if (instance) instance->PonMusicaAleatoriaNoStatic(); }
void Musicas::PonMusicaTienda(bool pon) { if (instance) instance->PonMusicaTiendaNoStatic(pon); }

void Musicas::PonMusicaAleatoriaNoStatic() {
  if (!source) return;
  // No pieces authored: stay silent rather than pick past the end of the list.
  if (MusicasJuego.empty()) {
    Log::Warning("Musicas: no game music to play", this);
    return;
  }
  const int i = Random::Range(0, static_cast<int>(MusicasJuego.size()));
  source->Stop();
  source->clip = MusicasJuego[static_cast<size_t>(i)];
  source->Play();
}

void Musicas::PonMusicaTiendaNoStatic(bool pon) {
  if (!source) return;
  if (pon) {
    // Already in the shop: remembering again would lose the game piece.
    if (enTienda) return;
    if (!MusicaTienda) {
      Log::Warning("Musicas: no shop music; the game music goes on", this);
      return;
    }
    tiempo = source->time();
    last = source->clip;
    enTienda = true;
    source->clip = MusicaTienda;
    source->SetTime(0);
    source->Play();
    return;
  }
  if (!enTienda) return;
  enTienda = false;
  source->clip = last;
  if (!last) {
    source->Stop();  // there was no game piece to go back to
    return;
  }
  source->SetTime(tiempo);
  source->Play();
}

}  // namespace mimbelu
