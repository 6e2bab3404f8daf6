#include "ui/ParticleAttractor.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace mimbelu {

MIMBELU_REFLECT(ParticleAttractor) {
  using C = ParticleAttractor;
  r.Field("systems", &C::systems);
  r.Field("power", &C::power);
  r.Field("maxPower", &C::maxPower);
  r.Field("speed", &C::speed);
  r.Method("Attract", &C::Attract);
}

void ParticleAttractor::Update() { Attract(scene().time().deltaTime); }

void ParticleAttractor::Attract(float dt) {
  // A zero or negative ceiling would divide by nothing or push away: it means no pull.
  if (maxPower <= 0 || radius <= 0 || dt <= 0) return;
  const glm::vec3 here = transform().position();
  for (const auto& ref : systems) {
    ParticleSystem* ps = ref.Get();
    if (!ps) continue;
    // Local-space particles are compared with the attractor seen from their system.
    const glm::vec3 goal = ps->worldSpace ? here : ps->transform().InverseTransformPoint(here);
    for (Particle& p : ps->particles()) {
      const glm::vec3 dir = goal - p.position;
      const float dist = glm::length(dir);
      if (dist <= 0 || dist > radius) continue;  // on the attractor there is no direction
      const glm::vec3 u = dir / dist;
      const float t = std::clamp(power * (1 - dist / radius) / maxPower * dt, 0.0f, 1.0f);
      p.velocity += (u * speed - p.velocity) * t;
    }
  }
}

}  // namespace mimbelu
