#pragma once
// ObjetoArrastrable: a physical toy a finger picks up (layer "Arrastrables"), drags over the
// floor surface (layer 18) and lets go; a toy let go while moving is thrown. The roaming baby
// chases a toy whose `Velocidad` is longer than 0.02.
//
//   if (toy->moviendo) ...          // one thing is dragged at a time
//   toy->Borrar();                  // the room is refreshed
//
// The toys' full set (spawning from the item bar, the interface zones) completes with the toys
// and pets work; the drag, the throw and the fields the baby reads are here.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Animator;
class Rigidbody;

class ObjetoArrastrable : public Component {
  MIMBELU_COMPONENT(ObjetoArrastrable, Component)

  Ref<Rigidbody> rb;
  Ref<Animator> animatorController;  // optional: "arrastrado", "activado"
  glm::vec3 velocity{0.0f};          // the drag's smoothing state
  glm::vec3 Velocidad{0.0f};         // measured over the last frame, units per second
  float smoothTime = 0.06f;
  glm::vec3 oldpos{0.0f};
  bool moviendo = false;

  void EmpiezaAmover();
  void Sueltalo();
  void Activar();
  void Borrar();

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace mimbelu
