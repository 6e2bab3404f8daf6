#pragma once
// ParticleAttractor: pulls the particles of some particle systems towards its own position
// (the reward stars drawn to the counter). Within `radius` a particle's velocity turns towards
// the attractor at `speed`, harder the closer it is; farther ones fly on untouched.
//   {"type": "ParticleAttractor", "systems": ["Estrellas"], "power": 20, "maxPower": 100, "speed": 5}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class ParticleSystem;

class ParticleAttractor : public Component {
  MIMBELU_COMPONENT(ParticleAttractor, Component)

  std::vector<Ref<ParticleSystem>> systems;
  float radius = 10;  // fixed
  float power = 1;
  float maxPower = 100;  // <= 0: no pull
  float speed = 5;

  // One frame's pull over `dt` seconds (Update calls it with the frame time).
  void Attract(float dt);
  void Update() override;
};

}  // namespace mimbelu
