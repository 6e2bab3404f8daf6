#pragma once
// SonidoParaEstado: a state behaviour of the baby's animation controllers. Entering its state
// plays `Sonido` through the vitals' ControlVariables::PonClip, as the voice (looping if `loop`)
// or, with `EsEfecto`, once as an overlapping effect. A looping voice keeps going until another
// voice clip replaces it: leaving the state does not stop it.
//   "behaviours": [ {"class": "SonidoParaEstado",
//                    "fields": {"Sonido": "audio/synth/voz/lloro", "loop": true}} ]
#include <memory>

#include "engine/anim/StateMachineBehaviour.h"

namespace mimbelu {

class AudioClip;

class SonidoParaEstado : public StateMachineBehaviour {
  MIMBELU_STATE_BEHAVIOUR(SonidoParaEstado)

  std::shared_ptr<AudioClip> Sonido;
  bool loop = false;
  bool EsEfecto = false;

  void OnStateEnter(Animator& animator, int layer) override;
};

}  // namespace mimbelu
