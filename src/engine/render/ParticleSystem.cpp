/*
 * Runs a small CPU particle simulation, stepped once per LateUpdate. Simulate first turns the
 * emission rate into whole spawns, then ages and moves the live particles, and last removes those
 * whose age has reached their lifetime. Positions and velocities are in world space or in the
 * object's own space depending on worldSpace, and Collide is always given world points.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneQueries.h"
#include "engine/core/Time.h"

namespace mimbelu {

MIMBELU_REFLECT(ParticleSystem) {
  r.Field("playOnAwake", &ParticleSystem::playOnAwake);
  r.Field("loop", &ParticleSystem::loop);
  r.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
  r.Field("rateOverTime", &ParticleSystem::rateOverTime);
  r.Field("startLifetime", &ParticleSystem::startLifetime);
  r.Field("startSpeed", &ParticleSystem::startSpeed);
  r.Field("startSize", &ParticleSystem::startSize);
  r.Field("endSize", &ParticleSystem::endSize);
  r.Field("startColor", &ParticleSystem::startColor);
  r.Field("endColor", &ParticleSystem::endColor);
  r.Field("gravity", &ParticleSystem::gravity);
  r.Field("spread", &ParticleSystem::spread);
  r.Field("maxParticles", &ParticleSystem::maxParticles);
  r.Field("worldSpace", &ParticleSystem::worldSpace);
  r.Field("sendCollisionMessages", &ParticleSystem::sendCollisionMessages);
  r.Field("collisionLayers", &ParticleSystem::collisionLayers);
  r.Field("material", &ParticleSystem::material);
  r.Method("Play", &ParticleSystem::Play);
  r.Method("Stop", &ParticleSystem::Stop);
  r.Method("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
  if (playOnAwake) playing_ = true;
}

void ParticleSystem::Play() { playing_ = true; }
// Only the flag changes: Simulate goes on moving the live particles until they expire.
void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

// Works while stopped or with emission off; only maxParticles limits it. With 190 of 200 alive,
// Emit(20) adds 10.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  glm::vec3 dir(Random::Range(-1.0f, 1.0f) * spread, 1.0f, Random::Range(-1.0f, 1.0f) * spread);
  // The Y part is 1 before this, so the length is never zero.
  dir = glm::normalize(dir);
  Particle p;
  // The lower bound keeps the division by lifetime in SizeAt and ColorAt away from zero.
  p.lifetime = std::max(0.01f, startLifetime);
  if (worldSpace) {
    p.position = transform().position();
    p.velocity = transform().TransformDirection(dir) * startSpeed;
  } else {
    // In local space the position stays at the origin, and the object's matrix is applied later.
    p.velocity = dir * startSpeed;
  }
  particles_.push_back(p);
}

float ParticleSystem::SizeAt(const Particle& p) const {
  // From size 0.1 to 0.3, a particle aged 0.75 of 1.5 seconds has t = 0.5 and size 0.2.
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return startColor + (endColor - startColor) * t;
}

void ParticleSystem::Simulate(float dt) {
  if (playing_ && emissionEnabled && rateOverTime > 0) {
    // Fractions carry over between frames: at 10 per second a step of 0.25 s adds 2.5, so two
    // spawn and 0.5 waits. Spawns refused at the cap are paid off too, so they do not burst out
    // later.
    emitDebt_ += rateOverTime * dt;
    while (emitDebt_ >= 1.0f) {
      Spawn();
      emitDebt_ -= 1.0f;
    }
  } else {
    emitDebt_ = 0;
  }
  const glm::mat4 toWorld = worldSpace ? glm::mat4(1.0f) : transform().localToWorldMatrix();
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    const glm::vec3 before = p.position;
    p.position += p.velocity * dt;
    if (sendCollisionMessages && p.position != before &&
        Collide(glm::vec3(toWorld * glm::vec4(before, 1.0f)), glm::vec3(toWorld * glm::vec4(p.position, 1.0f))))
      p.age = p.lifetime;  // dies where it hit
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

bool ParticleSystem::Collide(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  SurfaceHit hit;
  // The length test comes first, so d is never divided by zero.
  if (len <= 0 || !SceneQueries::Raycast(Ray{from, d / len}, len, collisionLayers, hit)) return false;
  GameObject* other = hit.gameObject;
  // A hit on the system's own object does not count, and the particle flies on.
  if (!other || other == &gameObject()) return false;
  // Both sides hear of it, like a collision; copies, since a receiver may destroy things.
  const Ref<GameObject> self(&gameObject()), them(other);
  for (Component* c : gameObject().GetComponents<Component>())
    if (self && them) Scene::Guard("OnParticleCollision", c, [&] { c->OnParticleCollision(*them); });
  if (them && self)
    for (Component* c : them->GetComponents<Component>())
      if (self && them) Scene::Guard("OnParticleCollision", c, [&] { c->OnParticleCollision(*self); });
  return true;
}

void ParticleSystem::LateUpdate() { Simulate(Time::deltaTime()); }

}  // namespace mimbelu
