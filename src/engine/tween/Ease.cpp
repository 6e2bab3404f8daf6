/*
 * Turns tween progress into an eased fraction with one closed formula per curve, and gives each
 * curve a text name. Evaluate clamps t before choosing, so the formulas, OutBounce included, can
 * count on 0..1. Nothing is stored between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace mimbelu {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;  // the customary overshoot: about 10 %

// Four parabolas of equal curvature, each shifted to its own low point and lifted so that
// neighbours meet at 1. The second arc bottoms out at 0.75 when t = 1.5 / 2.75, about 0.545.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { const float u = 1 - t; return 1 - u * u * u; }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = -2 * t + 2;
      return 1 - u * u * u / 2;
    }
    // Dips below zero before rising: t = 0.5 gives about -0.088.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: { const float u = t - 1; return 1 + (kBack + 1) * u * u * u + kBack * u * u; }
    case Ease::OutBounce: return OutBounce(t);
  }
  // Reached only by a number outside the enum, with t already clamped.
  return t;
}

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear: return "linear";
    case Ease::InSine: return "inSine";
    case Ease::OutSine: return "outSine";
    case Ease::InOutSine: return "inOutSine";
    case Ease::InQuad: return "inQuad";
    case Ease::OutQuad: return "outQuad";
    case Ease::InOutQuad: return "inOutQuad";
    case Ease::InCubic: return "inCubic";
    case Ease::OutCubic: return "outCubic";
    case Ease::InOutCubic: return "inOutCubic";
    case Ease::InBack: return "inBack";
    case Ease::OutBack: return "outBack";
    case Ease::OutBounce: return "outBounce";
  }
  return "linear";
}

}  // namespace mimbelu
