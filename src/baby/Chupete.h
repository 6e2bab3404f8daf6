#pragma once
// Chupete: a dummy that glides to the mouth and then stays on it.
//
//   chupete->SetTarget(&mouth);   // glides there in about smoothTime seconds, then follows exactly
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Chupete : public Component {
  MIMBELU_COMPONENT(Chupete, Component)

  // The place followed; nothing moves while it is unset.
  Ref<Transform> TargetAtt;
  // Seconds the glide takes.
  float smoothTime = 0.3f;
  // Smoothing time left; at 0 or below the dummy sits exactly on the target.
  float smooth = 0.3f;
  glm::vec3 velocity{0.0f};

  void SetTarget(Transform* target);

  void Update() override;
};

}  // namespace mimbelu
