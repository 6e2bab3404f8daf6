/*
 * Stars are paid on landing, not on emission: EmiteParticulas only releases particles, and the
 * collision callback later plays the sound and pays for each hit. A separate component leaves a
 * timed burst at its own position and does not remove its own object.
 */
#include "interaction/Particulas.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Prefab.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT(ParticulaChoca) {
  r.Field("variables", &ParticulaChoca::variables);
  r.Method("EmiteParticulas", &ParticulaChoca::EmiteParticulas);
}

MIMBELU_REFLECT(emitiralmorir) {
  r.Field("particulas", &emitiralmorir::particulas);
  r.Field("tiempoEnMorir", &emitiralmorir::tiempoEnMorir);
  r.Method("muerete", &emitiralmorir::muerete);
}

void ParticulaChoca::Awake() {
  p_ = GetComponent<ParticleSystem>();
  source_ = GetComponent<AudioSource>();
}

void ParticulaChoca::EmiteParticulas(int numero) {
  // Looked up again in case the call comes before Awake or the system was added after it.
  if (!p_) p_ = GetComponent<ParticleSystem>();
  if (!p_) {
    Log::Warning("ParticulaChoca on " + gameObject().name + ": no particle system to emit from", this);
    return;
  }
  if (numero > 0) p_->Emit(numero);
}

void ParticulaChoca::OnParticleCollision(GameObject&) {
  if (source_) source_->Play();
  if (variables) {
    variables->sumaEstrella();
  } else if (!avisado_) {
    // Set before logging, so a burst of 3 unpaid stars sounds 3 times but warns once.
    avisado_ = true;
    Log::Warning("ParticulaChoca on " + gameObject().name + ": no vitals to pay (variables is not set); its stars pay nothing",
                 this);
  }
}

void emitiralmorir::muerete() {
  if (!particulas) {
    if (!avisado_)
      Log::Warning("emitiralmorir on " + gameObject().name + ": no particles to leave (particulas is not set)", this);
    avisado_ = true;
    return;
  }
  GameObject* estallido = Instantiate(*particulas, transform().position(), transform().rotation());
  // The delay runs from the moment the burst is created.
  if (estallido) scene().Destroy(estallido, tiempoEnMorir);
}

}  // namespace mimbelu
