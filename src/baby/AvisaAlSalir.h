#pragma once
// AvisaAlSalir: a state behaviour of the baby's body controller. Leaving a state that carries
// it ends the command that state played: the baby controller goes back to standby.
//   "behaviours": [ {"class": "AvisaAlSalir"} ]
#include "engine/anim/StateMachineBehaviour.h"

namespace mimbelu {

class AvisaAlSalir : public StateMachineBehaviour {
  MIMBELU_STATE_BEHAVIOUR(AvisaAlSalir)

  void OnStateExit(Animator& animator, int layer) override;
};

}  // namespace mimbelu
