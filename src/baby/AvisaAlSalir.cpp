/*
 * Ends the baby's command on state exit, through the controller's static front.
 */
#include "baby/AvisaAlSalir.h"

#include "baby/Bebe.h"
#include "engine/anim/StateBehaviourReflect.h"

namespace mimbelu {

MIMBELU_REFLECT_BEHAVIOUR(AvisaAlSalir) {}

void AvisaAlSalir::OnStateExit(Animator&, int) { Bebe::PonerEnStandbyStatic(); }

}  // namespace mimbelu
