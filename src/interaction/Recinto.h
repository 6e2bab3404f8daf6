#pragma once
// Recinto: keeps a loose body (a pet, a toy) inside the room it was put down in. Something that
// never gives way, such as the crawling baby's colliders (moved by its animation, they push
// without limit), can shove a body caught against the garden's fence right through the fence's
// collision. So after the physics steps of every frame a body that has left its room is put back,
// at rest, where it last stood inside.
//
//   Recinto recinto;                          // a member of the draggable
//   recinto.Vigila(gameObject(), rb.Get());   // at the top of Update, once the physics has run
//
// "Inside" is what the pointer drags over: the room's drag surface (layer "Suelo") lies below
// the body or within a unit of it (the surface stops a unit short of the walls and the fence),
// and the body has not dropped through the floor.
#include <glm/vec3.hpp>

namespace mimbelu {

class GameObject;
class Rigidbody;

class Recinto {
public:
  static bool Dentro(const glm::vec3& p);

  // True when the body had left its room and has been put back. A kinematic body is placed by
  // someone else (the pointer, a landing): it is left alone and its next resting place counts.
  bool Vigila(GameObject& objeto, Rigidbody* rb);

private:
  glm::vec3 ultimo{0.0f};
  bool conocido = false;  // `ultimo` holds a place inside
  bool devuelto = false;  // put back in the last frame: one log line per time it is pushed out
};

}  // namespace mimbelu
