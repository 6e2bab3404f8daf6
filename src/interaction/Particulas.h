#pragma once
// Particles that mean something to the game.
//
//   ParticulaChoca  a star emitter: each of its particles that lands on something plays the
//                   emitter's sound and pays one star (`variables`, the baby's vitals).
//                     call Estrellas:ParticulaChoca.EmiteParticulas 3   (the runner)
//   emitiralmorir   on an object the baby lets go of: "muerete" leaves a burst of `particulas`
//                   where it was, gone `tiempoEnMorir` seconds later.
// A reference the content forgot is skipped with one log line, never a crash.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class AudioSource;
class ControlVariables;
class ParticleSystem;
class Prefab;

class ParticulaChoca : public Component {
  MIMBELU_COMPONENT(ParticulaChoca, Component)

  Ref<ControlVariables> variables;  // authored

  void EmiteParticulas(int numero);
  void Awake() override;
  void OnParticleCollision(GameObject& other) override;

private:
  Ref<ParticleSystem> p_;
  Ref<AudioSource> source_;
  bool avisado_ = false;
};

class emitiralmorir : public Component {
  MIMBELU_COMPONENT(emitiralmorir, Component)

  std::shared_ptr<Prefab> particulas;  // authored
  float tiempoEnMorir = 1.0f;

  void muerete();

private:
  bool avisado_ = false;
};

}  // namespace mimbelu
