#pragma once
// Easing curves for tweens: Evaluate(ease, t) maps progress t in [0, 1] to the eased fraction
// (0 at t = 0, 1 at t = 1; Back and Bounce overshoot or rebound in between).
//
//   float k = Evaluate(Ease::InOutSine, 0.25f);   // 0.146...
//
// The numbers are part of the authored content (easing-type fields hold them): only append.
namespace mimbelu {

enum class Ease {
  Linear = 0,
  InSine = 1,
  OutSine = 2,
  InOutSine = 3,
  InQuad = 4,
  OutQuad = 5,
  InOutQuad = 6,
  InCubic = 7,
  OutCubic = 8,
  InOutCubic = 9,
  InBack = 10,
  OutBack = 11,
  OutBounce = 12,
};

// Out-of-range t is clamped; an unknown ease number falls back to linear.
float Evaluate(Ease ease, float t);
const char* EaseName(Ease ease);

}  // namespace mimbelu
