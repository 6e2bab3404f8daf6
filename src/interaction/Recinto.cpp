#include "interaction/Recinto.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace mimbelu {

namespace {
constexpr float kMargen = 1.0f;   // how far past the drag surface's edge still counts
// The rays start this far above the body: a body that stands lower than this below the drag
// surface (1.5 above the floor) has dropped through the floor, and is out of its room too.
constexpr float kDesde = 3.0f;
constexpr float kAlcance = 50.0f;
}  // namespace

bool Recinto::Dentro(const glm::vec3& p) {
  const int capa = LayerMask::NameToLayer("Suelo");
  if (capa < 0) return false;
  const glm::vec3 arriba = p + glm::vec3(0, kDesde, 0);
  // Straight below, then a unit out along each axis and each diagonal: in a corner of the room
  // the surface's nearest point lies along the diagonal.
  constexpr float e = kMargen * 0.7071f;
  for (const glm::vec3& d : {glm::vec3(0), glm::vec3(kMargen, 0, 0), glm::vec3(-kMargen, 0, 0), glm::vec3(0, 0, kMargen),
                             glm::vec3(0, 0, -kMargen), glm::vec3(e, 0, e), glm::vec3(e, 0, -e), glm::vec3(-e, 0, e),
                             glm::vec3(-e, 0, -e)}) {
    RaycastHit hit;
    if (Physics::Raycast(arriba + d, glm::vec3(0, -1, 0), hit, kAlcance, LayerMask::Bit(capa))) return true;
  }
  return false;
}

bool Recinto::Vigila(GameObject& objeto, Rigidbody* rb) {
  if (!rb || rb->isKinematic) {
    conocido = devuelto = false;
    return false;
  }
  const glm::vec3 p = objeto.transform().position();
  if (Dentro(p)) {
    ultimo = p;
    conocido = true;
    devuelto = false;
    return false;
  }
  // Never inside (a room without a drag surface, a body set down beyond it): nowhere to go back to.
  if (!conocido) return false;
  if (!devuelto)
    Log::Message(fmt::format("{} was pushed out of its room at ({:.2f}, {:.2f}, {:.2f}); it is put back at ({:.2f}, "
                             "{:.2f}, {:.2f})",
                             objeto.name, p.x, p.y, p.z, ultimo.x, ultimo.y, ultimo.z),
                 &objeto);
  devuelto = true;
  objeto.transform().SetPosition(ultimo);
  rb->SetVelocity(glm::vec3(0.0f));
  rb->SetAngularVelocity(glm::vec3(0.0f));
  return true;
}

}  // namespace mimbelu
