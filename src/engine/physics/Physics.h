#pragma once
// Physics queries and settings of the active scene (the world is a PhysicsWorld scene system).
//
//   RaycastHit hit;
//   if (Physics::Raycast(Camera::main()->ScreenPointToRay(p), hit, 1000, LayerMask::Bit(9)))
//     Log::Message(hit.gameObject()->name);
//   Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Arrastrables"),
//                                 LayerMask::NameToLayer("ColisionEscenario"));
//
// Trigger colliders are hit by ray casts (queriesHitTriggers, or a per-query
// QueryTriggerInteraction::Ignore, turns that off): the content picks things through their
// trigger volumes. Queries see collider placements as of the start of the current frame phase
// (fixed steps, Update, tweens, animation, LateUpdate); call SyncTransforms() after moving a
// collider by code when a query in the same callback must see the move.
#include <cstdint>
#include <limits>
#include <vector>
#include <glm/vec3.hpp>

#include "engine/core/Project.h"
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// The numbers are the stored ones of authored content.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 2;
  static constexpr int FreezePositionY = 4;
  static constexpr int FreezePositionZ = 8;
  static constexpr int FreezeRotationX = 16;
  static constexpr int FreezeRotationY = 32;
  static constexpr int FreezeRotationZ = 64;
  static constexpr int FreezePosition = 14;
  static constexpr int FreezeRotation = 112;
  static constexpr int FreezeAll = 126;
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any
  Transform* transform() const;
  GameObject* gameObject() const;
};

struct ContactPoint {
  glm::vec3 point{0.0f};   // midway between the two surfaces
  glm::vec3 normal{0.0f};  // points from the other collider towards this one
  float separation = 0;    // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive; everything is about the OTHER object. Exit
// carries no contacts.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  std::vector<ContactPoint> contacts;
  glm::vec3 relativeVelocity{0.0f};  // other's velocity minus this one's, before the step
  GameObject* gameObject() const;
  Transform* transform() const;
};

class Physics {
public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static glm::vec3 gravity;                  // default (0, -9.81, 0)
  static bool queriesHitTriggers;            // default true
  static constexpr uint32_t AllLayers = LayerMask::Everything;

  // The nearest hit along the ray within maxDistance on the layers of the mask.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = AllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, float maxDistance = Infinity, uint32_t layerMask = AllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // One hit per collider, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            uint32_t layerMask = AllLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The layer collision matrix: a global setting (reset when a scene is torn down).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Pushes transforms moved by code into the world now.
  static void SyncTransforms();

  static bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
  }
};

}  // namespace mimbelu
