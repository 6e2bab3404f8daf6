/*
 * Pans the assigned camera while exactly one finger is moving; a second finger stops the pan.
 */
#include "interaction/Gestures.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace mimbelu {

MIMBELU_REFLECT(Gestures) {
  r.Field("mainCamera", &Gestures::mainCamera);
  r.Field("speed", &Gestures::speed);
}

void Gestures::Update() {
  if (!mainCamera || Input::touchCount() != 1) return;
  const Touch& t = Input::GetTouch(0);
  if (t.phase != TouchPhase::Moved) return;
  // At speed 0.1, a finger moving 20 pixels right shifts the camera 2 units to its left.
  mainCamera->transform().Translate({-t.deltaPosition.x * speed, -t.deltaPosition.y * speed, 0.0f});
}

}  // namespace mimbelu
