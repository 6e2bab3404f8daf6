/*
 * Steers a rigid body by velocity changes and rotations, never by setting its position. MoveTo
 * adds speed towards a point, ManageSpeed takes speed away, and RotateToVelocity turns the body to
 * the heading that results. MoveTo has no speed cap of its own, so it relies on the caller also
 * running ManageSpeed. Without a body all three do nothing.
 */
#include "interaction/CharacterMotor.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace mimbelu {

MIMBELU_REFLECT(CharacterMotor) {
  using M = CharacterMotor;
  r.Field("rigid", &M::rigid);
  r.Field("currentSpeed", &M::currentSpeed);
  r.Field("DistanceToTarget", &M::DistanceToTarget);
}

namespace {
constexpr float kGiraDesde = 0.1f;  // slower than this, the heading is noise
}  // namespace

void CharacterMotor::Awake() {
  if (!rigid) rigid = GetComponent<Rigidbody>();
}

bool CharacterMotor::MoveTo(const glm::vec3& destination, float acceleration, float stopDistance, bool ignoreY) {
  if (!rigid) return false;
  glm::vec3 r = destination - rigid->transform().position();
  if (ignoreY) r.y = 0.0f;
  DistanceToTarget = glm::length(r);
  if (DistanceToTarget <= stopDistance) return true;
  // Dividing by the distance leaves a unit direction, so the push doesn't depend on how far the
  // target is: 35 over a 0.02 s step adds 0.7 units/s. With a stopDistance of zero or more, the
  // return above keeps the divisor above zero.
  rigid->AddForce(r / DistanceToTarget * acceleration * Time::deltaTime(), ForceMode::VelocityChange);
  return false;
}

void CharacterMotor::ManageSpeed(float deceleration, float maxSpeed, bool ignoreY) {
  if (!rigid) return;
  currentSpeed = rigid->velocity();
  if (ignoreY) currentSpeed.y = 0.0f;
  if (!(glm::length(currentSpeed) > 0.0f)) return;
  // Proportional to the sampled velocity: a deceleration of 8 over a 0.02 s step takes off 16%,
  // and the second push below takes off the same amount again.
  const glm::vec3 freno = -currentSpeed * deceleration * Time::deltaTime();
  rigid->AddForce(freno, ForceMode::VelocityChange);
  if (glm::length(rigid->velocity()) > maxSpeed) rigid->AddForce(freno, ForceMode::VelocityChange);
}

void CharacterMotor::RotateToVelocity(float turnSpeed, bool ignoreY) {
  if (!rigid) return;
  glm::vec3 v = rigid->velocity();
  if (ignoreY) v.y = 0.0f;
  const float rapidez = glm::length(v);
  // Also keeps a zero vector, as in a purely vertical fall with ignoreY, away from LookRotation.
  if (!(rapidez > kGiraDesde)) return;
  // A quaternion slerp past 1 overshoots; the turn stops at the heading.
  const float t = std::clamp(rapidez * turnSpeed * Time::deltaTime(), 0.0f, 1.0f);
  rigid->MoveRotation(glm::slerp(rigid->transform().rotation(), LookRotation(v), t));
}

}  // namespace mimbelu
