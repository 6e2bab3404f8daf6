#pragma once
// ControladorCamara: a tilt slider for the camera it sits on. While the overlay draws, a slider
// 16 pixels wide stands at the right edge of the screen, from 80 pixels below the top to 80 above
// the bottom, from 15 degrees (top) to -15 (bottom); every frame the object's rotation eases
// towards a roll of `tiltAngle` degrees about z.
//
//   go.AddComponent<ControladorCamara>();   // the player rolls the view with the slider
#include "engine/core/Component.h"

namespace mimbelu {

class ControladorCamara : public Component {
  MIMBELU_COMPONENT(ControladorCamara, Component)

  static constexpr float kAnchoTira = 16.0f;
  static constexpr float kMargen = 80.0f;  // above and below the strip
  static constexpr float kInclinacionMax = 15.0f;

  float tiltAngle = 0.0f;

  void Awake() override;
  void Update() override;
};

}  // namespace mimbelu
