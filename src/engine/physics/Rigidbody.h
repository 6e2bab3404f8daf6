#pragma once
// Rigidbody: puts its object (and the solid colliders on it and below it) under the physics
// step.
//
//   auto* rb = go.AddComponent<Rigidbody>();
//   rb->AddForce({0, 0, 3}, ForceMode::VelocityChange);     // the same for any mass
//   rb->isKinematic = true;                                 // moved by code, pushes others
//   rb->constraints |= RigidbodyConstraints::FreezePositionY;
//
// The fields may be changed at any time; the world applies them before the next step or query.
// A dynamic body writes its pose to the Transform after every step; moving the Transform of a
// dynamic body by code teleports it (keeping its velocity). A kinematic body follows its
// Transform, or MovePosition/MoveRotation, and pushes dynamic bodies on the way. The centre of
// mass is the object's origin. Drag works as in the content's engine: v *= 1 / (1 + drag * dt).
#include <memory>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace mimbelu {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
  MIMBELU_COMPONENT(Rigidbody, Component)

  Rigidbody();
  ~Rigidbody() override;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool detectCollisions = true;
  int constraints = RigidbodyConstraints::None;

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const glm::vec3& w);
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // The body's placement; setting it teleports the body (and the Transform).
  glm::vec3 position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& q);
  // Moves the body to the target during the next step (kinematic bodies sweep there and push
  // what they meet).
  void MovePosition(const glm::vec3& p);
  void MoveRotation(const glm::quat& q);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class PhysicsWorld;
  friend class Collider;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> placeholder_;  // a body without colliders
  std::vector<Collider*> children_;                    // compound children, by index
  bool inWorld_ = false;
  bool shapeDirty_ = true;
  // What the world last applied, to notice field changes.
  float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1, appliedDt_ = -1;
  bool appliedKinematic_ = false, appliedGravity_ = true;
  int appliedConstraints_ = -1;
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  glm::vec3 movePosition_{0.0f};
  glm::quat moveRotation_{1, 0, 0, 0};
  glm::vec3 writtenPos_{0.0f};  // the pose last written to the Transform
  glm::quat writtenRot_{1, 0, 0, 0};
  glm::vec3 stepVelocity_{0.0f};  // velocity before the last step
  bool velocityWritten_ = false;  // by code since the last step
};

}  // namespace mimbelu
