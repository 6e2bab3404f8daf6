#pragma once
// SmoothCameraOrbitH: a free orbit camera for the mouse and keyboard. Dragging with the left
// button turns it round its target, the wheel (or the middle button with left Alt and left
// Control held, moving the mouse up and down) brings it nearer or farther; both ease in.
//
//   go.AddComponent<SmoothCameraOrbitH>()->target = &baby.transform();
// Without a target it makes one, "Cam Target", `distance` in front of itself.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class SmoothCameraOrbitH : public Component {
  MIMBELU_COMPONENT(SmoothCameraOrbitH, Component)

  // The mouse's motion counted as the usual mouse axis: a tenth of a unit per pixel.
  static constexpr float kEjePorPixel = 0.1f;

  Ref<Transform> target;
  glm::vec3 targetOffset{0.0f};
  float distance = 5.0f;
  float maxDistance = 20.0f;
  float minDistance = 0.6f;
  float xSpeed = 200.0f;
  float ySpeed = 200.0f;
  float yMinLimit = -80.0f;
  float yMaxLimit = 80.0f;
  float zoomRate = 40.0f;
  float panSpeed = 0.3f;  // authored; no panning
  float zoomDampening = 5.0f;

  float xDeg = 0.0f;
  float yDeg = 0.0f;
  float currentDistance = 0.0f;
  float desiredDistance = 0.0f;
  glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat desiredRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 position{0.0f};

  // Takes the camera as it stands (and makes a target if there is none).
  void Init();
  // An angle wrapped once into -360..360, then clamped to min..max.
  static float ClampAngle(float angle, float min, float max);

  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
};

}  // namespace mimbelu
