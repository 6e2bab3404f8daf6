#pragma once
// ObjetoArrastrable: a physical toy a finger picks up (layer "Arrastrables"), drags over the
// floor surface (layer 18) and lets go; a toy let go while moving is thrown. The roaming baby
// chases a toy whose `Velocidad` is longer than 0.02.
//
//   if (toy->moviendo) ...          // one thing is dragged at a time
//   toy->Borrar();                  // the room is refreshed
//
// Its pick, drag and drop steps are the ones pets share (Arrastre.h). The toys of the rooms are
// prefabs/juguetes/*: layer "Arrastrables", a body, a collider and a little controller. Like a
// pet, a toy keeps to its room (Recinto).
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "interaction/Recinto.h"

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

private:
  Recinto recinto;
};

}  // namespace mimbelu
