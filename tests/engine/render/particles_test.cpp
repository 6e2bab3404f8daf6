// Particles: emission switch, bursts, lifetime, size and colour over life, and the collision
// callback when a particle falls onto a collider.
#include <gtest/gtest.h>

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

namespace mimbelu {

// Keeps the name passed to each collision callback, so a test can check who was told, about whom
// and how often.
class ParticleCatcher : public Component {
  MIMBELU_COMPONENT(ParticleCatcher, Component)
public:
  std::vector<std::string> hits;
  void OnParticleCollision(GameObject& other) override { hits.push_back(other.name); }
};
MIMBELU_REFLECT(ParticleCatcher) {}

namespace {

TEST(ParticleSystemTest, EmissionBurstsLifetimeAndOverLifeValues) {
  Scene scene;
  auto& go = scene.CreateObject("moscas");
  auto* ps = go.AddComponent<ParticleSystem>();
  ps->emissionEnabled = false;
  ps->startLifetime = 1.0f;
  ps->startSize = 0.2f;
  ps->endSize = 0.0f;
  scene.Run(1.0, 0.02f);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->SetEmission(true);  // 10 a second
  scene.Run(0.5, 0.02f);
  // Half a second at 10 a second gives 5; the margin of 1 allows for where emission falls among
  // the 0.02 s steps.
  EXPECT_NEAR(ps->particleCount(), 5, 1);
  ps->SetEmission(false);
  // A burst works with emission off: 5 + 20 = 25, counted before another step ages them.
  ps->Emit(20);
  EXPECT_NEAR(ps->particleCount(), 25, 1);
  const Particle& p = ps->particles().front();
  EXPECT_LT(ps->SizeAt(p), 0.2f);  // shrinking with age
  scene.Run(1.1, 0.02f);
  EXPECT_EQ(ps->particleCount(), 0);  // all lived their second
}

TEST(ParticleSystemTest, AParticleHittingAColliderTellsBothObjectsAndDies) {
  Scene scene;
  auto& suelo = scene.CreateObject("suelo");
  suelo.AddComponent<BoxCollider>()->size = {10, 0.2f, 10};
  auto* sueloCatcher = suelo.AddComponent<ParticleCatcher>();
  auto& go = scene.CreateObject("estrellas");
  go.transform().localPosition = {0, 1, 0};
  auto* ps = go.AddComponent<ParticleSystem>();
  auto* own = go.AddComponent<ParticleCatcher>();
  ps->emissionEnabled = false;
  ps->startSpeed = 0;
  ps->gravity = 9.8f;
  // Long enough that a particle gone within the 1 s run died from the hit and not from age:
  // falling 0.9 units at 9.8 takes about 0.43 s.
  ps->startLifetime = 5;
  ps->Emit(1);
  scene.Run(1.0, 0.02f);
  EXPECT_TRUE(own->hits.empty());  // messages are off
  EXPECT_EQ(ps->particleCount(), 1);  // fell through

  // Removes the particle that fell through, which has about 4 s left and would spoil the count of
  // 0 below.
  ps->Clear();
  ps->sendCollisionMessages = true;
  ps->Emit(1);
  scene.Run(1.0, 0.02f);
  EXPECT_EQ(own->hits, std::vector<std::string>{"suelo"});
  EXPECT_EQ(sueloCatcher->hits, std::vector<std::string>{"estrellas"});
  EXPECT_EQ(ps->particleCount(), 0);

  ps->collisionLayers = 0;  // no layer collides
  ps->Emit(1);
  scene.Run(1.0, 0.02f);
  // Still the one hit from the run before, so this particle passed the floor without a message.
  EXPECT_EQ(own->hits.size(), 1u);
}

}  // namespace
}  // namespace mimbelu
