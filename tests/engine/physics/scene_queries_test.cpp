// SceneQueries: the ray cast that modules below physics (render's particles) use. Physics
// registers it; it sees solid colliders only, honours the mask and the length, and misses when
// nothing is registered.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneQueries.h"
#include "engine/physics/Collider.h"

namespace mimbelu {
namespace {

TEST(SceneQueriesTest, PhysicsCastSeesSolidCollidersOnTheMaskWithinTheLength) {
  Scene scene;
  // Along +Z from the origin: a trigger ball at 5 (layer 3), a wall at 10 (layer 8).
  GameObject& zone = scene.CreateObject("Zona");
  zone.layer = 3;
  zone.transform().SetPosition({0, 0, 5});
  auto* ball = zone.AddComponent<SphereCollider>();
  ball->radius = 1;
  ball->isTrigger = true;
  GameObject& wall = scene.CreateObject("Pared");
  wall.layer = 8;
  wall.transform().SetPosition({0, 0, 10});
  wall.AddComponent<BoxCollider>()->size = {4, 4, 1};
  scene.Frame(0.02f);

  const Ray ray{{0, 0, 0}, {0, 0, 1}};
  struct Case {
    const char* what;
    uint32_t mask;
    float length;
    const GameObject* expected;  // nullptr: a miss
  };
  const Case cases[] = {
      {"the trigger is passed through, the wall is hit", 0xFFFFFFFFu, 100, &wall},
      {"the wall's layer left out of the mask", ~(1u << 8), 100, nullptr},
      {"too short to reach the wall", 0xFFFFFFFFu, 9, nullptr},
      {"only the wall's layer", 1u << 8, 10, &wall},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SurfaceHit hit;
    const bool found = SceneQueries::Raycast(ray, c.length, c.mask, hit);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.gameObject, c.expected);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(0, 0, 9.5f)), 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
}

TEST(SceneQueriesTest, WithNoCastRegisteredEveryCastMisses) {
  const SceneQueries::RaycastFn physics = SceneQueries::GetRaycast();
  ASSERT_NE(physics, nullptr);  // physics registered itself when linked
  Scene scene;
  GameObject& wall = scene.CreateObject("Pared");
  wall.transform().SetPosition({0, 0, 3});
  wall.AddComponent<BoxCollider>()->size = {4, 4, 1};
  scene.Frame(0.02f);
  SurfaceHit hit;
  SceneQueries::SetRaycast(nullptr);
  EXPECT_FALSE(SceneQueries::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, 0xFFFFFFFFu, hit));
  SceneQueries::SetRaycast(physics);
  EXPECT_TRUE(SceneQueries::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, 0xFFFFFFFFu, hit));
}

}  // namespace
}  // namespace mimbelu
