/*
 * Keeps one Bullet body per component and turns calls from game code into changes of its velocity,
 * forces, pose and sleep state. Awake builds the body, and enabling or disabling the component
 * moves it in or out of PhysicsWorld, which as a friend reads the flags and written poses left
 * here. Most setters act on the Bullet body at once, while MovePosition and MoveRotation only
 * store a target for a later step. Before Awake there is no body, so velocity reads give zero and
 * forces do nothing.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace mimbelu {

MIMBELU_REFLECT(Rigidbody) {
  r.Field("mass", &Rigidbody::mass);
  r.Field("drag", &Rigidbody::drag);
  r.Field("angularDrag", &Rigidbody::angularDrag);
  r.Field("useGravity", &Rigidbody::useGravity);
  r.Field("isKinematic", &Rigidbody::isKinematic);
  r.Field("detectCollisions", &Rigidbody::detectCollisions);
  r.Field("constraints", &Rigidbody::constraints);
  r.Method("WakeUp", &Rigidbody::WakeUp);
  r.Method("Sleep", &Rigidbody::Sleep);
}

namespace {
// Frozen axes drop out of velocities written by code as they do out of the solver's.
glm::vec3 LinearMask(int c) {
  // Each frozen axis becomes a factor of 0: with only FreezePositionY set the mask is (1, 0, 1),
  // so a velocity of (3, 5, 2) is written as (3, 0, 2).
  return {c & RigidbodyConstraints::FreezePositionX ? 0.0f : 1.0f, c & RigidbodyConstraints::FreezePositionY ? 0.0f : 1.0f,
          c & RigidbodyConstraints::FreezePositionZ ? 0.0f : 1.0f};
}
glm::vec3 AngularMask(int c) {
  return {c & RigidbodyConstraints::FreezeRotationX ? 0.0f : 1.0f, c & RigidbodyConstraints::FreezeRotationY ? 0.0f : 1.0f,
          c & RigidbodyConstraints::FreezeRotationZ ? 0.0f : 1.0f};
}
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Awake() {
  // The result is unused; the call makes sure the world exists once the first body wakes.
  scene().System<PhysicsWorld>();
  compound_ = std::make_unique<btCompoundShape>(true);
  placeholder_ = std::make_unique<btSphereShape>(0.01f);
  // Zero mass makes the body static to Bullet until the real mass is applied, and with no motion
  // state its pose has to be set by hand, as done below.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, placeholder_.get());
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserIndex(kTagBody);
  // Leads from the Bullet object back to this component, so it holds only while the component
  // lives.
  body_->setUserPointer(this);
  body_->setWorldTransform(ToBt(transform().position(), transform().rotation()));
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
  body_->setSleepingThresholds(0.1f, 0.1f);
}

void Rigidbody::OnEnable() { scene().System<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
  // The world may be absent here, and then there is nothing to leave.
  if (PhysicsWorld* w = scene().FindSystem<PhysicsWorld>()) w->RemoveBody(*this);
}

glm::vec3 Rigidbody::velocity() const { return body_ ? ToGlm(body_->getLinearVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!body_) return;
  body_->setLinearVelocity(ToBt(v * LinearMask(constraints)));
  velocityWritten_ = true;
  // The test uses v before masking, so a velocity along a frozen axis still wakes the body, while
  // a zero vector leaves a sleeping one asleep.
  if (glm::dot(v, v) > 0) body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return body_ ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f); }

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!body_) return;
  body_->setAngularVelocity(ToBt(w * AngularMask(constraints)));
  velocityWritten_ = true;
  if (glm::dot(w, w) > 0) body_->activate(true);
}

// Force and Acceleration gather in Bullet until the step; Impulse and VelocityChange alter the
// velocity at once through SetVelocity, mask included. With mass 2 and f = 6 on one axis,
// Acceleration applies a force of 12, Impulse adds 3 to the velocity and VelocityChange adds 6.
void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (!body_ || isKinematic) return;
  // The floor keeps the division for Impulse finite when mass is zero or negative.
  const float m = std::max(mass, 1e-4f);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(ToBt(f)); break;
    case ForceMode::Acceleration: body_->applyCentralForce(ToBt(f * m)); break;
    case ForceMode::Impulse: SetVelocity(velocity() + f / m); break;
    case ForceMode::VelocityChange: SetVelocity(velocity() + f); break;
  }
  body_->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  if (!body_ || isKinematic) return;
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(ToBt(t)); break;
    case ForceMode::Acceleration:
      body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * ToBt(t));
      break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(ToBt(t)); break;
    case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity() + t); break;
  }
  body_->activate(true);
}

glm::vec3 Rigidbody::position() const {
  // While the body is in the world Bullet's pose is the answer, even if the Transform has not been
  // written yet.
  return body_ && inWorld_ ? ToGlm(body_->getWorldTransform().getOrigin()) : transform().position();
}

glm::quat Rigidbody::rotation() const {
  return body_ && inWorld_ ? ToGlm(body_->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::SetPosition(const glm::vec3& p) {
  transform().SetPosition(p);
  if (!body_) return;
  btTransform t = body_->getWorldTransform();
  t.setOrigin(ToBt(p));
  body_->setWorldTransform(t);
  // Moving the interpolation pose along keeps Bullet from reading the jump as motion and deriving
  // a velocity from it.
  body_->setInterpolationWorldTransform(t);
  // Read back from the Transform, so it matches what the Transform itself reports and this write
  // can be told from a later move by other code.
  writtenPos_ = transform().position();
  body_->activate(true);
}

void Rigidbody::SetRotation(const glm::quat& q) {
  transform().SetRotation(q);
  if (!body_) return;
  btTransform t = body_->getWorldTransform();
  // Bullet needs a unit quaternion to build its rotation matrix.
  t.setRotation(ToBt(glm::normalize(q)));
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  writtenRot_ = transform().rotation();
  body_->activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& p) {
  // A second call before the target is used replaces the first.
  hasMovePosition_ = true;
  movePosition_ = p;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
  hasMoveRotation_ = true;
  moveRotation_ = glm::normalize(q);
}

void Rigidbody::Sleep() {
  if (!body_ || isKinematic) return;
  // Cleared first so that the body does not resume its old motion when something wakes it.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (body_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const { return body_ && !isKinematic && !body_->isActive(); }

}  // namespace mimbelu
