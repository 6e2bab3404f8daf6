/*
 * Orbits a camera round a target with the mouse, keeping wanted values apart from current ones.
 * Input changes the desired angles and distance, the current ones ease towards them, and
 * LateUpdate rebuilds the position from rotation and distance. Init seeds both sets from the
 * camera's pose, so enabling the component again drops any zoom back to `distance`.
 */
#include "interaction/SmoothCameraOrbitH.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace mimbelu {

MIMBELU_REFLECT(SmoothCameraOrbitH) {
  using S = SmoothCameraOrbitH;
  r.Field("target", &S::target);
  r.Field("targetOffset", &S::targetOffset);
  r.Field("distance", &S::distance);
  r.Field("maxDistance", &S::maxDistance);
  r.Field("minDistance", &S::minDistance);
  r.Field("xSpeed", &S::xSpeed);
  r.Field("ySpeed", &S::ySpeed);
  r.Field("yMinLimit", &S::yMinLimit);
  r.Field("yMaxLimit", &S::yMaxLimit);
  r.Field("zoomRate", &S::zoomRate);
  r.Field("panSpeed", &S::panSpeed);
  r.Field("zoomDampening", &S::zoomDampening);
  r.Field("xDeg", &S::xDeg);
  r.Field("yDeg", &S::yDeg);
  r.Field("currentDistance", &S::currentDistance);
  r.Field("desiredDistance", &S::desiredDistance);
  r.Field("position", &S::position);
  r.Method("Init", &S::Init);
}

namespace {

// The content engine's quaternion lerp: along the shorter arc, normalised.
glm::quat Nlerp(const glm::quat& a, glm::quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation; without the flip the blend would take the long way round.
  if (glm::dot(a, b) < 0.0f) b = -b;
  return glm::normalize(a * (1.0f - t) + b * t);
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos gives NaN.
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

}  // namespace

float SmoothCameraOrbitH::ClampAngle(float angle, float min, float max) {
  // Removes a single turn before limiting: -370 becomes -10, then is held between min and max.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return std::clamp(angle, min, max);
}

void SmoothCameraOrbitH::OnEnable() { Init(); }
void SmoothCameraOrbitH::Start() { Init(); }

void SmoothCameraOrbitH::Init() {
  Transform& t = transform();
  // Placed straight ahead at `distance`, so with no offset the camera starts where it stands. A
  // second Init finds this target and makes no other.
  if (!target) {
    GameObject& go = scene().CreateObject("Cam Target");
    go.transform().SetPosition(t.position() + t.forward() * distance);
    target = &go.transform();
  }
  currentDistance = desiredDistance = distance;
  rotation = currentRotation = desiredRotation = t.rotation();
  xDeg = AngleBetween(glm::vec3(1, 0, 0), t.right());
  yDeg = AngleBetween(glm::vec3(0, 1, 0), t.up());
  position = target->position() - (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
}

void SmoothCameraOrbitH::LateUpdate() {
  if (!target) return;  // destroyed since: nothing to orbit
  Transform& t = transform();
  const float dt = Time::deltaTime();
  const glm::vec2 raton = Input::mouseDelta() * kEjePorPixel;
  if (Input::GetMouseButton(2) && Input::GetKey(Key::LeftAlt) && Input::GetKey(Key::LeftControl)) {
    // Scaled by the distance itself, so the same movement zooms twice as far at 10 as at 5.
    desiredDistance -= raton.y * dt * zoomRate * 0.125f * std::abs(desiredDistance);
  } else if (Input::GetMouseButton(0)) {
    xDeg += raton.x * xSpeed * 0.02f;
    yDeg -= raton.y * ySpeed * 0.02f;
    yDeg = ClampAngle(yDeg, yMinLimit, yMaxLimit);
    desiredRotation = Transform::Euler({yDeg, xDeg, 0.0f});
    currentRotation = t.rotation();
    // Eases only while the button is held; on release the camera keeps the rotation reached so
    // far.
    rotation = Nlerp(currentRotation, desiredRotation, dt * zoomDampening);
    t.SetRotation(rotation);
  }
  desiredDistance -= Input::mouseScrollDelta() * dt * zoomRate * std::abs(desiredDistance);
  desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
  // With a dampening of 5, a 0.02 s frame closes a tenth of the gap; the clamp stops a long frame
  // from overshooting.
  currentDistance += (desiredDistance - currentDistance) * std::clamp(dt * zoomDampening, 0.0f, 1.0f);
  position = target->position() - (rotation * glm::vec3(0, 0, 1) * currentDistance + targetOffset);
  t.SetPosition(position);
}

}  // namespace mimbelu
