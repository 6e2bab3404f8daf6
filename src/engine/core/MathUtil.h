#pragma once
// Small math the game code shares: smoothing towards a moving target, angle differences and a
// rotation that looks along a direction.
//
//   marker = SmoothDamp(marker, hit.point, velocity, 0.3f, Time::deltaTime());  // velocity kept between frames
//   const float turn = DeltaAngle(yaw, targetYaw);                              // -180 .. 180
//   transform.SetRotation(LookRotation(hit.normal));                            // +Z along the normal
//
// Directions follow the content's convention (Y up, +Z forward, +X right).
#include <algorithm>
#include <cmath>
#include <limits>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace mimbelu {

// A critically damped spring from `current` towards `target`: no overshoot, `velocity` carries
// the motion from one call to the next. `maxSpeed` caps the speed. A smoothing time of zero or
// less arrives now (velocity becomes zero); a step of zero or less leaves everything as it is.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = std::numeric_limits<float>::infinity()) {
  if (!(smoothTime > 0.0f)) {
    velocity = 0.0f;
    return target;
  }
  if (!(deltaTime > 0.0f)) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A close approximation of exp(-x) that stays stable for large steps.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float aim = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float out = aim + (change + temp) * decay;
  // Never pass the target.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

inline glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed = std::numeric_limits<float>::infinity()) {
  if (!(smoothTime > 0.0f)) {
    velocity = glm::vec3(0.0f);
    return target;
  }
  if (!(deltaTime > 0.0f)) return current;
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  glm::vec3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float length = glm::length(change);
  if (length > maxChange) change *= maxChange / length;
  const glm::vec3 aim = current - change;
  const glm::vec3 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  glm::vec3 out = aim + (change + temp) * decay;
  // Never pass the target: past it when the step and the remaining way point apart.
  if (glm::dot(target - current, out - target) > 0.0f) {
    out = target;
    velocity = glm::vec3(0.0f);
  }
  return out;
}

// The shortest turn from one angle to another, in degrees: -180 to 180 (180 for a half turn).
inline float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

// The rotation that turns +Z onto `forward` and +Y as near `up` as it can go. Always a finite
// unit rotation: a zero forward gives no rotation, and a forward along `up` (a marker over a
// floor, a baby lying on its back) takes the world axis least along forward as its up.
inline glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f)) {
  constexpr float kTiny = 1e-6f;
  const float length = glm::length(forward);
  if (!(length > kTiny) || !std::isfinite(length)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::vec3 f = forward / length;
  glm::vec3 right = glm::cross(up, f);
  float rightLength = glm::length(right);
  if (!(rightLength > kTiny) || !std::isfinite(rightLength)) {
    const glm::vec3 a = glm::abs(f);
    const glm::vec3 axis = a.y <= a.x && a.y <= a.z ? glm::vec3(0, 1, 0)
                           : a.z <= a.x               ? glm::vec3(0, 0, 1)
                                                      : glm::vec3(1, 0, 0);
    right = glm::cross(axis, f);
    rightLength = glm::length(right);
  }
  right /= rightLength;
  const glm::vec3 trueUp = glm::cross(f, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, f)));
}

}  // namespace mimbelu
