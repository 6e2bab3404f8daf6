/*
 * Forwards ray queries and transform syncs to the PhysicsWorld of the active scene, which is
 * looked up anew on each call; with no scene or no such system a query finds nothing and a sync
 * does nothing. Gravity, the trigger default and the layer matrix are process-wide statics that
 * the world reads while stepping and filtering pairs, and the static reset puts them back to their
 * defaults. A solid-only cast is also registered with SceneQueries, for callers that do not use
 * this class.
 */
#include "engine/physics/Physics.h"

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneQueries.h"
#include "engine/core/StaticState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace mimbelu {

namespace {
constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
uint32_t g_ignore[32] = {};  // bit b of row a: layers a and b do not collide

PhysicsWorld* ActiveWorld() {
  Scene* s = Scene::Active();
  return s ? s->FindSystem<PhysicsWorld>() : nullptr;
}

// The cast render's particles use (SceneQueries): solid colliders only.
bool SurfaceRaycast(const Ray& ray, float maxDistance, uint32_t layerMask, SurfaceHit& out) {
  RaycastHit hit;
  if (!Physics::Raycast(ray, hit, maxDistance, layerMask, QueryTriggerInteraction::Ignore)) return false;
  out.point = hit.point;
  out.normal = hit.normal;
  out.distance = hit.distance;
  out.gameObject = hit.gameObject();
  return true;
}
// The comma expression gives the constant a value, so the registration runs during static
// initialisation.
const bool g_surfaceRaycastRegistered = (SceneQueries::SetRaycast(&SurfaceRaycast), true);
}  // namespace

glm::vec3 Physics::gravity = kDefaultGravity;
bool Physics::queriesHitTriggers = true;

MIMBELU_STATIC_RESET(Physics) {
  Physics::gravity = kDefaultGravity;
  Physics::queriesHitTriggers = true;
  for (uint32_t& row : g_ignore) row = 0;
}

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld* w = ActiveWorld();
  return w && w->Raycast(ray, hit, maxDistance, layerMask, HitsTriggers(triggers));
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Distances are counted in multiples of the direction, so it is normalised: (0, 0, 5) becomes
  // (0, 0, 1), and a maxDistance of 10 reaches 10 units, not 50. A zero direction is a miss, not a
  // division by zero.
  const float len = glm::length(direction);
  if (len <= 0) return false;
  return Raycast(Ray{origin, direction / len}, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(ray, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
  PhysicsWorld* w = ActiveWorld();
  if (!w) return {};
  return w->RaycastAll(ray, maxDistance, layerMask, HitsTriggers(triggers));
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (ignore) {
    // Both rows are written so that the lookup gives the same answer in either order: ignoring 3
    // and 9 sets bit 9 of row 3 and bit 3 of row 9.
    g_ignore[a] |= 1u << b;
    g_ignore[b] |= 1u << a;
  } else {
    g_ignore[a] &= ~(1u << b);
    g_ignore[b] &= ~(1u << a);
  }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // Layers outside 0 to 31 are reported as colliding.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (g_ignore[a] >> b) & 1u;
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = ActiveWorld()) w->SyncTransforms();
}

}  // namespace mimbelu
