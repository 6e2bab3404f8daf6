#pragma once
// Light (directional or point) and the scene's ambient light (three colours: sky, equator,
// ground, and an intensity), which the room light switch changes.
//   RenderSettings::ambientSkyColor = {...};  light->intensity = 0.2f;
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Value.h"

namespace mimbelu {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
  MIMBELU_COMPONENT(Light, Component)
  LightType type = LightType::Directional;
  Color color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;      // point and spot lights
  float spotAngle = 30.0f;  // degrees
  uint32_t cullingMask = 0xFFFFFFFFu;
};

enum class AmbientMode { Flat, Trilight };

struct RenderSettings {
  static AmbientMode ambientMode;
  static Color ambientSkyColor;
  static Color ambientEquatorColor;
  static Color ambientGroundColor;
  static float ambientIntensity;
  static void Reset();
};

}  // namespace mimbelu
