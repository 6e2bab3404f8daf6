#pragma once
// MascotaArrastrable: a pet the player picks up with a finger (layer "Arrastrables"), drags
// over the floor surface (layer 18) and puts down on the ground, where it settles in half a
// second and roams again. Its own behaviour (`EnemyAI`, on the same object) is off while held.
//
//   UserManager: mascota->Sueltalo();     // the pointer lifted while carrying the pet
//   EscenarioDatabase: mascota->Borrar(); // every pet goes on a room refresh
//
// The pets' behaviour itself and their spawning from the item bar complete with the toys and
// pets work; the drag, the drop and the single-drag rule are here.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Animator;
class Rigidbody;

class MascotaArrastrable : public Component {
  MIMBELU_COMPONENT(MascotaArrastrable, Component)

  static constexpr float kSegundosAterrizaje = 0.5f;
  static constexpr float kSobreElSuelo = 0.02f;

  Ref<Rigidbody> rb;
  Ref<Animator> animatorController;  // "arrastrado", "activado"
  glm::vec3 velocity{0.0f};          // the drag's smoothing state
  float smoothTime = 0.06f;
  bool moviendo = false;

  void EmpiezaAmover();
  void Sueltalo();
  void Activar();
  void Borrar();

  void Awake() override;
  void Update() override;

private:
  // The pet's own behaviour ("EnemyAI"), found by name: it comes with the pets work.
  void ComportamientoPropio(bool encendido);
};

}  // namespace mimbelu
