#pragma once
// MascotaArrastrable: a pet the player picks up with a finger (layer "Arrastrables"), drags
// over the floor surface (layer 18) and puts down on the ground, where it settles in half a
// second and roams again. Its own behaviour (`EnemyAI`, on the same object) is off while held.
//
//   UserManager: mascota->SeLleva();      // taken from the item bar, hangs on the pointer
//   UserManager: mascota->Sueltalo();     // the pointer lifted while carrying the pet
//   EscenarioDatabase: mascota->Borrar(); // every pet goes on a room refresh
//
// A pet on the pointer draws over the scene (layer "top"); the drop gives it back the layers it
// had, so that a finger can pick it up again from the floor. On the ground it keeps to its room
// (Recinto): pushed out through the fence, it is put back inside.
#include <utility>
#include <vector>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "interaction/Recinto.h"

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
  // Hung on the pointer's carrying point: counts as dragged (its behaviour off, its colliders
  // out of every ray and trigger, its legs dangling) until dropped. Call before the carried
  // object is given the layer "top".
  void SeLleva();
  void Sueltalo();
  void Activar();
  void Borrar();

  // Dragged by a finger or carried on the pointer: nothing else may be dragged meanwhile.
  bool Arrastrada() const { return moviendo || llevada; }

  void Awake() override;
  void Update() override;

private:
  void ComportamientoPropio(bool encendido);
  void RecuerdaCapas(GameObject& objeto);
  void DevuelveCapas();

  bool llevada = false;
  std::vector<std::pair<Ref<GameObject>, int>> capas;  // the layers it had before it was carried
  std::vector<Ref<Collider>> apagados;                 // the colliders switched off while carried
  Recinto recinto;
};

}  // namespace mimbelu
