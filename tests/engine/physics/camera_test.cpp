// Camera helpers the pointer code stands on: screen point to ray, world to screen point, and
// ray casts through the main camera.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace mimbelu {
namespace {

float DistanceToRay(const Ray& r, const glm::vec3& p) {
  const glm::vec3 v = p - r.origin;
  return glm::length(v - r.direction * glm::dot(v, r.direction));
}

class CameraTest : public ::testing::Test {
protected:
  void SetUp() override { Screen::SetSize(1366, 768); }
  Camera& MakeCamera(glm::vec3 pos, glm::vec3 euler, float fov) {
    GameObject& go = scene.CreateObject("Camera001");
    go.tag = "MainCamera";
    go.transform().SetPosition(pos);
    go.transform().SetEulerAngles(euler);
    auto* cam = go.AddComponent<Camera>();
    cam->fieldOfView = fov;
    return *cam;
  }
  Scene scene;
};

TEST_F(CameraTest, ScreenPointAndRayRoundTrip) {
  struct Case {
    glm::vec3 pos, euler;
    float fov;
    glm::vec3 world;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 60, {1, 2, 10}},
      {{0, 5, -10}, {20, 0, 0}, 30, {-2, 0, 3}},
      {{3, 1, 4}, {10, -90, 0}, 17, {-6, 1.2f, 4.5f}},
      {{0, 2, 0}, {-15, 135, 5}, 35, {-3, 3, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera at " << c.pos.x << "," << c.pos.y << "," << c.pos.z);
    Scene local;
    GameObject& go = local.CreateObject("cam");
    go.transform().SetPosition(c.pos);
    go.transform().SetEulerAngles(c.euler);
    auto* cam = go.AddComponent<Camera>();
    cam->fieldOfView = c.fov;
    const glm::vec3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.z, glm::dot(c.world - c.pos, go.transform().forward()), 1e-3f);
    const Ray r = cam->ScreenPointToRay(glm::vec2(s));
    EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
    EXPECT_LT(DistanceToRay(r, c.world), 1e-3f * glm::length(c.world - c.pos));
    EXPECT_GT(glm::dot(c.world - r.origin, r.direction), 0.0f);  // in front, not behind
    const glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_LT(glm::length(back - c.world), 1e-2f);
  }
}

TEST_F(CameraTest, ScreenAxesMatchTheCamerasView) {
  Camera& cam = MakeCamera({0, 1, -10}, {0, 0, 0}, 60);
  const Ray centre = cam.ScreenPointToRay({683, 384});
  EXPECT_NEAR(centre.direction.z, 1.0f, 1e-4f);
  const glm::vec3 mid = cam.WorldToScreenPoint({0, 1, 0});
  EXPECT_NEAR(mid.x, 683, 0.5f);
  EXPECT_NEAR(mid.y, 384, 0.5f);
  // Right is +x on screen, up is +y (origin bottom-left).
  EXPECT_GT(cam.WorldToScreenPoint({1, 1, 0}).x, mid.x);
  EXPECT_GT(cam.WorldToScreenPoint({0, 2, 0}).y, mid.y);
  // The top edge of the screen is half the vertical field of view above the axis.
  const Ray top = cam.ScreenPointToRay({683, 768});
  EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 0.1f);
}

TEST_F(CameraTest, MainCameraRayHitsWhatIsDrawnUnderThePointer) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera({0, 5, -10}, {25, 0, 0}, 30);
  ASSERT_NE(Camera::main(), nullptr);
  GameObject& baby = scene.CreateObject("Bebe");
  baby.layer = 9;
  baby.transform().SetPosition({0.5f, 0.4f, 1});
  baby.AddComponent<SphereCollider>()->radius = 0.4f;
  const glm::vec3 s = Camera::main()->WorldToScreenPoint(baby.transform().position());
  RaycastHit hit;
  const Ray ray = Camera::main()->ScreenPointToRay(glm::vec2(s));
  ASSERT_TRUE(Physics::Raycast(ray, hit, 1000, LayerMask::Bit(9)));
  EXPECT_EQ(hit.gameObject(), &baby);
  // The ray starts on the near plane; it meets the sphere one radius before its centre.
  EXPECT_NEAR(hit.distance, glm::length(baby.transform().position() - ray.origin) - 0.4f, 1e-2f);
  // A pixel well off the baby misses it.
  EXPECT_FALSE(Physics::Raycast(Camera::main()->ScreenPointToRay(glm::vec2(s) + glm::vec2(300, 0)), 1000,
                                LayerMask::Bit(9)));
}

}  // namespace
}  // namespace mimbelu
