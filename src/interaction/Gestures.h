#pragma once
// Gestures: one finger pans a camera. Each frame one finger moved, the camera slides against the
// finger's motion in its own axes, `speed` units per pixel.
//
//   go.AddComponent<Gestures>()->mainCamera = Camera::main();
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Camera;

class Gestures : public Component {
  MIMBELU_COMPONENT(Gestures, Component)

  Ref<Camera> mainCamera;
  float speed = 0.1f;

  void Update() override;
};

}  // namespace mimbelu
