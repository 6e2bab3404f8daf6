#pragma once
// PhysicsWorld: the scene's Bullet world, created when the first collider or body wakes.
// Colliders and bodies enter it when enabled and leave it when disabled, deactivated or
// destroyed. Each fixed step (after every FixedUpdate) it: applies field changes of bodies,
// pushes transforms moved by code into the world, steps Bullet once by the fixed step, writes
// dynamic bodies back to their transforms, then raises trigger and collision callbacks.
//
// Pairs that never produce events or contacts are filtered out: two static colliders; solid
// colliders with no dynamic body between them; bodies with detectCollisions off; layers the
// matrix ignores (a body's solid colliders use the body object's layer there).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"

class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace mimbelu {

class Collider;
class Rigidbody;

class PhysicsWorld : public SceneSystem {
public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  int order() const override { return -100; }  // physics before anything else in a phase

  void FixedStep(float dt) override;
  void PreUpdate(float) override { needsSync_ = true; }
  void Tweens(float) override { needsSync_ = true; }
  void Animate(float) override { needsSync_ = true; }
  void Draw() override { needsSync_ = true; }
  void EndOfFrame() override;
  void OnDestroyComponent(Component& c) override;
  void OnDestroyObject(GameObject& go) override { dying_.push_back(go.AliveFlag()); }

  // Membership (called by Collider and Rigidbody from OnEnable/OnDisable).
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c, bool raiseExits = true);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t mask, bool triggers);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t mask, bool triggers);
  // Brings the world up to date with transforms moved by code (also done lazily by queries).
  void SyncTransforms();

  // Resolves a Bullet object (and a compound child index) to our collider.
  static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
  static Rigidbody* BodyOf(const btCollisionObject* o);
  // Whether two colliders may touch at all (layers, bodies, detectCollisions).
  static bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b);

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  btDiscreteDynamicsWorld& bullet() { return *world_; }

private:
  struct PairKey {
    const Collider* a;
    const Collider* b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    size_t operator()(const PairKey& k) const {
      return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
    }
  };
  struct Pair {
    Ref<Collider> a, b;
    bool trigger = false;
    int64_t lastStep = 0;
  };
  enum class Phase { Enter, Stay, Exit };
  struct Event {
    Ref<Collider> a, b;
    Phase phase;
    bool trigger;
    std::vector<ContactPoint> contacts;  // as seen from a
    PairKey key;
  };

  // The hits of a ray: the nearest only, or every one in no particular order.
  std::vector<RaycastHit> CastRay(const Ray& ray, float maxDistance, uint32_t mask, bool triggers, bool all);
  void SyncColliders(bool forStep);
  void SyncBodies(bool forStep, float dt);
  void ApplySettings(Rigidbody& rb, float dt);
  void RebuildBody(Rigidbody& rb);
  void UpdateChildPoses(Rigidbody& rb);
  void AddStandalone(Collider& c);
  void RemoveFromBullet(Collider& c);
  void ReattachSubtree(GameObject& root);
  void ReattachReparented();
  void WriteBack();
  static Rigidbody* FindBody(const Collider& c);
  void CollectContacts(std::vector<Event>& out);
  void Dispatch(std::vector<Event>& events);
  void Deliver(Collider& self, Collider& other, Phase phase, bool trigger,
               const std::vector<ContactPoint>* contacts, bool flip);
  static PairKey KeyOf(const Collider* a, const Collider* b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
  }

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::unordered_map<PairKey, Pair, PairHash> pairs_;
  glm::vec3 appliedGravity_{0.0f, -9.81f, 0.0f};
  int64_t stepCount_ = 0;
  std::vector<std::shared_ptr<bool>> dying_;  // objects being destroyed get no callbacks
  bool needsSync_ = true;
};

}  // namespace mimbelu
