#include "audio/ControDeSonidos.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(ControDeSonidos) {
  r.Field("bebe", &ControDeSonidos::bebe);
  r.Field("efectos", &ControDeSonidos::efectos);
}

void ControDeSonidos::PonClipNoStatic(std::shared_ptr<AudioClip> Sonido, bool loop, bool efecto) {
  if (efecto) {
    if (efectos && Sonido) efectos->PlayOneShot(Sonido);
    return;
  }
  if (!bebe) return;
  bebe->Stop();
  bebe->loop = loop;
  if (Sonido) {
    bebe->clip = std::move(Sonido);
    bebe->Play();
  }
}

}  // namespace mimbelu
