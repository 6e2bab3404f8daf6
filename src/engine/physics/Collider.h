#pragma once
// Colliders: the shapes physics and ray casts see, on their object's layer.
//
//   auto* box = go.AddComponent<BoxCollider>();  box->size = {2, 0.1f, 2};
//   auto* zone = go.AddComponent<SphereCollider>();  zone->isTrigger = true;
//
// A collider belongs to the nearest enabled Rigidbody on its object or above it. Solid colliders
// of a body form its shape (and collide with the body's layer); triggers and mesh colliders
// stay separate volumes that follow the body. Without a body a collider is static: it may still
// be moved by code (the world notices at the next step or query), and so may its parent: a
// collider moved under another body joins that body. Shapes follow the object's
// lossyScale; a sphere takes the largest scale component, a capsule the largest of the two
// across its axis.
//
// Trigger and collision callbacks (Component::OnTriggerEnter...) reach every component of both
// objects (and of the body's object when the collider sits on a child of it) after the physics
// step; they need a Rigidbody (kinematic will do) on at least one side. When a collider is
// disabled, deactivated or destroyed, the objects it touched get their Exit at once; the
// collider's own (inactive) object gets nothing.
//
// Physics sits above render: a MeshCollider reads render's Mesh (its own or its MeshFilter's),
// and render never includes physics; particles reach the collision world through
// SceneQueries (engine/core/SceneQueries.h), which physics registers.
#include <memory>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleMesh;

namespace mimbelu {

class Mesh;
class PhysicsWorld;

class Collider : public Component {
  MIMBELU_COMPONENT(Collider, Component)

  Collider();
  ~Collider() override;

  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's local space

  // The body this collider belongs to (null for a static collider).
  Rigidbody* attachedRigidbody() const { return attached_; }
  int layer() const;
  // This collider alone, ignoring layers and trigger settings.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

protected:
  // The shape in world units for this world scale; null when it cannot be built.
  virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) = 0;
  // The shape's own parameters (size, radius...): a change rebuilds the shape.
  virtual glm::vec4 ShapeParams() const = 0;

private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // when the collider stands alone
  Rigidbody* attached_ = nullptr;
  int childIndex_ = -1;  // in the attached body's compound shape
  glm::vec3 builtScale_{0.0f};
  glm::vec3 builtCenter_{0.0f};
  glm::vec4 builtParams_{0.0f};
  bool builtTrigger_ = false;
  glm::vec3 lastPos_{0.0f};
  glm::quat lastRot_{1, 0, 0, 0};
  bool inWorld_ = false;
  // The ancestors when the collider joined the world, nearest first: a change of parent
  // anywhere above may hand the collider to another body.
  std::vector<const Transform*> ancestors_;
};

class BoxCollider : public Collider {
  MIMBELU_COMPONENT(BoxCollider, Collider)
  glm::vec3 size{1.0f};

protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
  glm::vec4 ShapeParams() const override;
};

class SphereCollider : public Collider {
  MIMBELU_COMPONENT(SphereCollider, Collider)
  float radius = 0.5f;

protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
  glm::vec4 ShapeParams() const override;
};

class CapsuleCollider : public Collider {
  MIMBELU_COMPONENT(CapsuleCollider, Collider)
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // the axis: 0 x, 1 y, 2 z

protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
  glm::vec4 ShapeParams() const override;
};

// A static triangle mesh: `sharedMesh`, or the object's MeshFilter mesh when unset. On a
// moving body it follows the body but adds nothing to its dynamics.
class MeshCollider : public Collider {
  MIMBELU_COMPONENT(MeshCollider, Collider)
  MeshCollider();
  ~MeshCollider() override;
  std::shared_ptr<Mesh> sharedMesh;

protected:
  std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
  glm::vec4 ShapeParams() const override;

private:
  std::unique_ptr<btTriangleMesh> triangles_;
  std::unique_ptr<btCollisionShape> unscaled_;
  const Mesh* builtFrom_ = nullptr;
  uint64_t builtVersion_ = 0;
};

}  // namespace mimbelu
