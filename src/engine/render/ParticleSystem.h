#pragma once
// ParticleSystem: emits and simulates simple particles on the CPU; the renderer draws them as
// camera-facing quads. The content switches emission on and off (the soiled diaper's flies) or
// emits bursts (reward stars).
//   ps->SetEmission(true);  ps->Emit(20);  ps->Stop();
#include <vector>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Value.h"
#include "engine/render/Material.h"

namespace mimbelu {

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Component {
  MIMBELU_COMPONENT(ParticleSystem, Component)

  // Authored settings.
  bool playOnAwake = true;
  bool loop = true;
  bool emissionEnabled = true;
  float rateOverTime = 10;     // particles per second while emitting
  float startLifetime = 1.5f;
  float startSpeed = 1.0f;
  float startSize = 0.1f;
  float endSize = 0.1f;
  Color startColor{1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 0;           // units/s² downwards
  float spread = 0.5f;         // 0 = straight up the local Y axis, 1 = any direction
  int maxParticles = 200;
  bool worldSpace = true;
  // A particle that moves into a collider on `collisionLayers` dies there, and both the
  // system's object and the collider's object get OnParticleCollision (each told of the other).
  bool sendCollisionMessages = false;
  uint32_t collisionLayers = 0xFFFFFFFFu;
  std::shared_ptr<Material> material;

  void Play();
  void Stop();  // stops emitting; live particles finish
  void Clear();
  bool isPlaying() const { return playing_; }
  void SetEmission(bool enabled) { emissionEnabled = enabled; }
  bool emission() const { return emissionEnabled; }
  void Emit(int count);
  const std::vector<Particle>& particles() const { return particles_; }
  // For code that steers live particles (an attractor); the simulation keeps what it finds.
  std::vector<Particle>& particles() { return particles_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Size and colour at a particle's age.
  float SizeAt(const Particle& p) const;
  Color ColorAt(const Particle& p) const;

  // Advances the simulation; the scene's particle system calls it once per frame.
  void Simulate(float dt);

  void Awake() override;
  void LateUpdate() override;

private:
  void Spawn();
  bool Collide(const glm::vec3& from, const glm::vec3& to);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float emitDebt_ = 0;
};

}  // namespace mimbelu
