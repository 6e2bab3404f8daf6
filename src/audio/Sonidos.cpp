/*
 * Plays short interface clips through the audio source found on the same object. The static fronts
 * forward to the claimed instance, whose methods pick a clip and a volume scale and pass both to
 * one shared helper. The instance is claimed on waking and released on destruction, so a front
 * called outside that span is silent.
 */
#include "audio/Sonidos.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(Sonidos) {
  using S = Sonidos;
  r.Field("Boton", &S::Boton);
  r.Field("AvanceNivel", &S::AvanceNivel);
  r.Field("AbrirPanel", &S::AbrirPanel);
  r.Field("CerrarPanel", &S::CerrarPanel);
  r.Field("IncrementoVidas", &S::IncrementoVidas);
  r.Field("IncrementoEstrellas", &S::IncrementoEstrellas);
  r.Field("CompraBien", &S::CompraBien);
  // The static fronts already hold the short names, so content that calls by name reaches the
  // NoStatic versions under them. The last two entries have no static front and are bound
  // directly.
  r.Method("SonidoBoton", &S::SonidoBotonNoStatic);
  r.Method("SonidoAbrirPanel", &S::SonidoAbrirPanelNoStatic);
  r.Method("SonidoCerrarPanel", &S::SonidoCerrarPanelNoStatic);
  r.Method("SonidoCompraBien", &S::SonidoCompraBienNoStatic);
  r.Method("SonidoIncrementoEstrellas", &S::SonidoIncrementoEstrellasNoStatic);
  r.Method("SonidoAvanceNivel", &S::SonidoAvanceNivel);
  r.Method("SonidoIncrementoVidas", &S::SonidoIncrementoVidas);
}

void Sonidos::Awake() {
  ClaimInstance(this);
  source = GetComponent<AudioSource>();
}

void Sonidos::OnDestroy() { ReleaseInstance(this); }

void Sonidos::SonidoBoton() { if (instance) instance->SonidoBotonNoStatic(); }
void Sonidos::SonidoAbrirPanel() { if (instance) instance->SonidoAbrirPanelNoStatic(); }
void Sonidos::SonidoCerrarPanel() { if (instance) instance->SonidoCerrarPanelNoStatic(); }
void Sonidos::SonidoCompraBien() { if (instance) instance->SonidoCompraBienNoStatic(); }
void Sonidos::SonidoIncrementoEstrellas() { if (instance) instance->SonidoIncrementoEstrellasNoStatic(); }

void Sonidos::SonidoBotonNoStatic() { Suena(Boton, 1.0f); }
void Sonidos::SonidoAbrirPanelNoStatic() { Suena(AbrirPanel, 0.6f); }
void Sonidos::SonidoCerrarPanelNoStatic() { Suena(CerrarPanel, 1.0f); }
void Sonidos::SonidoCompraBienNoStatic() { Suena(CompraBien, 1.0f); }
void Sonidos::SonidoIncrementoEstrellasNoStatic() { Suena(IncrementoEstrellas, 0.5f); }
void Sonidos::SonidoAvanceNivel() { Suena(AvanceNivel, 1.0f); }
void Sonidos::SonidoIncrementoVidas() { Suena(IncrementoVidas, 1.0f); }

// Without an AudioSource on the object, `source` stays empty and every sound is skipped here.
void Sonidos::Suena(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (source) source->PlayOneShot(clip, volumeScale);
}

}  // namespace mimbelu
