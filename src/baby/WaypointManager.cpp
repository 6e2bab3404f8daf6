/*
 * Picks a floor point by trying moving toys first and then one random spot in the area. Both kinds
 * of candidate go through SueloBajo, which casts a ray down from the provider's height.
 */
#include "baby/WaypointManager.h"

#include "engine/core/Project.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "interaction/ObjetoArrastrable.h"

namespace mimbelu {

MIMBELU_REFLECT(WaypointManager) { r.Field("tamanio", &WaypointManager::tamanio); }

void WaypointManager::Awake() { ClaimInstance(this); }

void WaypointManager::OnDestroy() { ReleaseInstance(this); }

bool WaypointManager::GetWaypoint(glm::vec3& wp) {
  if (instance) return instance->GetWaypointNoStatic(wp);
  wp = glm::vec3(0.0f);
  return false;
}

namespace {

bool SueloBajo(const glm::vec3& desde, glm::vec3& punto) {
  RaycastHit hit;
  // Only the "Ground" layer counts, so a toy on another layer does not stop the ray. On a miss
  // `punto` is left untouched.
  if (!Physics::Raycast(desde, glm::vec3(0, -1, 0), hit, WaypointManager::kAlcanceRayo,
                        LayerMask::Bit(LayerMask::NameToLayer("Ground"))))
    return false;
  punto = hit.point;
  return true;
}

}  // namespace

bool WaypointManager::GetWaypointNoStatic(glm::vec3& wp) const {
  const glm::vec3 centro = transform().position();
  for (ObjetoArrastrable* juguete : scene().FindObjectsOfType<ObjetoArrastrable>()) {
    if (glm::length(juguete->Velocidad) <= kVelocidadJuguete) continue;
    const glm::vec3 p = juguete->transform().position();
    // The toy gives x and z, the provider the height. A toy with no ground below it is passed over
    // and the next is tried; the first hit wins, not the nearest toy.
    if (SueloBajo({p.x, centro.y, p.z}, wp)) return true;
  }
  // Fractions of the full size, measured from the centre: with centre x = 10, width 20 and u =
  // 0.25 the ray starts at x = 15.
  const float u = Random::Range(-0.5f, 0.5f);
  const float v = Random::Range(-0.5f, 0.5f);
  if (SueloBajo({centro.x + u * tamanio.x, centro.y, centro.z + v * tamanio.z}, wp)) return true;
  wp = glm::vec3(0.0f);
  return false;
}

}  // namespace mimbelu
