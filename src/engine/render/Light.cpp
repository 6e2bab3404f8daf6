/*
 * Registers the light's fields for reflection and keeps one set of ambient settings as statics for
 * the whole program, where a written value stays until other code overwrites it or Reset restores
 * the defaults.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflect.h"
#include "engine/core/StaticState.h"

namespace mimbelu {

MIMBELU_REFLECT(Light) {
  r.Field("lightType", &Light::type);  // "type" names the component class in prefabs
  r.Field("color", &Light::color);
  r.Field("intensity", &Light::intensity);
  r.Field("range", &Light::range);
  r.Field("spotAngle", &Light::spotAngle);
  r.Field("cullingMask", &Light::cullingMask);
}

AmbientMode RenderSettings::ambientMode = AmbientMode::Trilight;
Color RenderSettings::ambientSkyColor{0.55f, 0.6f, 0.7f, 1.0f};
Color RenderSettings::ambientEquatorColor{0.45f, 0.42f, 0.4f, 1.0f};
Color RenderSettings::ambientGroundColor{0.3f, 0.27f, 0.25f, 1.0f};
float RenderSettings::ambientIntensity = 1.0f;

// These values repeat the initialisers above; change both together, or a reset would give another
// ambient light than a fresh start.
void RenderSettings::Reset() {
  ambientMode = AmbientMode::Trilight;
  ambientSkyColor = {0.55f, 0.6f, 0.7f, 1.0f};
  ambientEquatorColor = {0.45f, 0.42f, 0.4f, 1.0f};
  ambientGroundColor = {0.3f, 0.27f, 0.25f, 1.0f};
  ambientIntensity = 1.0f;
}

MIMBELU_STATIC_RESET(RenderSettings) { RenderSettings::Reset(); }

}  // namespace mimbelu
