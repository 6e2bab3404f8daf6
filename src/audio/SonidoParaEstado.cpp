/*
 * Hands the authored clip to the vitals' voice or effect player when the animator enters the
 * state; a behaviour with no clip leaves the current sound alone.
 */
#include "audio/SonidoParaEstado.h"

#include "engine/anim/StateBehaviourReflect.h"
#include "engine/audio/AudioClip.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT_BEHAVIOUR(SonidoParaEstado) {
  r.Field("Sonido", &SonidoParaEstado::Sonido);
  r.Field("loop", &SonidoParaEstado::loop);
  r.Field("EsEfecto", &SonidoParaEstado::EsEfecto);
}

void SonidoParaEstado::OnStateEnter(Animator&, int) {
  if (Sonido) ControlVariables::PonClip(Sonido, loop, EsEfecto);
}

}  // namespace mimbelu
