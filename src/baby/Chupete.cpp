#include "baby/Chupete.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace mimbelu {

MIMBELU_REFLECT(Chupete) {
  r.Field("TargetAtt", &Chupete::TargetAtt);
  r.Field("smoothTime", &Chupete::smoothTime);
  r.Field("smooth", &Chupete::smooth);
  r.Field("velocity", &Chupete::velocity);
  r.Method("SetTarget", &Chupete::SetTarget);
}

void Chupete::SetTarget(Transform* target) {
  TargetAtt = target;
  smooth = smoothTime;
}

void Chupete::Update() {
  Transform* target = TargetAtt.Get();
  if (!target) return;
  const float dt = Time::deltaTime();
  if (smooth > 0) {
    transform().SetPosition(SmoothDamp(transform().position(), target->position(), velocity, smooth, dt));
    smooth -= dt;
  } else {
    // Once the glide is over the dummy sits on the mouth itself, not a hair short of it.
    transform().SetPosition(target->position());
    velocity = glm::vec3(0.0f);
  }
  transform().SetRotation(target->rotation());
}

}  // namespace mimbelu
