/*
 * Lets the player roll the object through an overlay slider. The drawer registered in Awake writes
 * tiltAngle, and Update eases the rotation towards it, so that field is the only link between the
 * two.
 */
#include "interaction/ControladorCamara.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/ImGuiOverlay.h"
#include "engine/ui/OverlaySlider.h"

namespace mimbelu {

MIMBELU_REFLECT(ControladorCamara) { r.Field("tiltAngle", &ControladorCamara::tiltAngle); }

void ControladorCamara::Awake() {
  scene().System<ImGuiOverlay>().AddDrawer(this, [this] {
    // The drawer stays registered while the component is off, so it has to check for itself.
    if (!isActiveAndEnabled()) return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    OverlayVerticalSlider("##ControladorCamara", {w - kAnchoTira, kMargen},
                          {kAnchoTira, std::max(1.0f, h - 2.0f * kMargen)}, tiltAngle, -kInclinacionMax,
                          kInclinacionMax);
  });
}

void ControladorCamara::Update() {
  const glm::quat objetivo = Transform::Euler({0.0f, 0.0f, tiltAngle});
  // The share of the remaining turn covered this frame: 0.05 s gives 0.1, and from half a second
  // up the clamp lands exactly on the target.
  const float t = std::clamp(2.0f * Time::deltaTime(), 0.0f, 1.0f);
  transform().SetRotation(glm::normalize(glm::slerp(transform().rotation(), objetivo, t)));
}

}  // namespace mimbelu
