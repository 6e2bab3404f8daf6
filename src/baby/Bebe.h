#pragma once
// Bebe: the baby controller (on the object tagged "Bebe"). It owns the baby's command state
// (idle or busy) and movement state; the vitals read `Estado` to hold back the level-up reward
// while the baby is busy.
//
//   if (Bebe::instance && Bebe::instance->Estado == Bebe::state::standby) ...
//   Bebe::PonerEnStandbyStatic();   // a command ended: back to idle
//
// For now it carries the states, the attachment points and the standby rule; the commands,
// movement and diaper change build on it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

class Animator;

// The first controller created stays the one the fronts use.
class Bebe : public Component, public SceneInstance<Bebe, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(Bebe, Component)

  // Stored as 32-bit numbers in authored content.
  enum class state : int32_t { standby = 0, ejecutando = 1 };
  enum class Substate : int32_t { none = 0, pululando = 1, moviendo = 2 };

  // `created` under the name the controller's fronts use.
  inline static bool& creado = created;

  Ref<Animator> BebeAnimator2;
  Ref<Animator> CaraAnimator;
  Ref<GameObject> Aux1;
  Ref<GameObject> Aux2;

  state Estado = state::standby;
  Substate SubEstado = Substate::none;

  static void PonerEnStandbyStatic();
  // Removes what a command placed on the baby and returns it to idle.
  void PonerEnStandby();
  // Marks the baby busy (an animation event or a command calls it by name).
  void cambiaaejecutando();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace mimbelu
