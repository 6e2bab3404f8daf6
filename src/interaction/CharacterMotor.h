#pragma once
// CharacterMotor: the three pushes a pet's behaviour gives its rigid body. Velocity changes are
// independent of the body's mass and scale with the current step (the frame when called from
// Update, the physics step when called from FixedUpdate).
//
//   if (motor->MoveTo(target, 35.0f, 0.7f, true)) ...   // true: within 0.7 units, nothing pushed
//   motor->ManageSpeed(8.0f, 10.0f, true);              // damps, twice above 10 units/s
//   motor->RotateToVelocity(0.7f, true);                // turns to face where it goes
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Rigidbody;

class CharacterMotor : public Component {
  MIMBELU_COMPONENT(CharacterMotor, Component)

  Ref<Rigidbody> rigid;
  glm::vec3 currentSpeed{0.0f};  // the velocity ManageSpeed sampled
  float DistanceToTarget = 0.0f; // the last distance MoveTo measured

  // Pushes towards `destination` by acceleration x step; true (and no push) once within
  // `stopDistance`. With `ignoreY` the height difference does not count.
  bool MoveTo(const glm::vec3& destination, float acceleration, float stopDistance, bool ignoreY);
  // Damps the (horizontal, with `ignoreY`) velocity by deceleration x step, a second time when
  // the body is still faster than `maxSpeed`.
  void ManageSpeed(float deceleration, float maxSpeed, bool ignoreY);
  // Turns the body towards its direction of travel, faster the faster it goes; below 0.1
  // units per second it keeps its rotation.
  void RotateToVelocity(float turnSpeed, bool ignoreY);

  void Awake() override;
};

}  // namespace mimbelu
