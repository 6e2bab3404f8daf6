// The runner's `raycast` command: through the main camera, against a layer given by number,
// name or "all".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/FakeScenarioContext.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace mimbelu {
namespace {

TEST(RaycastCommandTest, ReportsTheFirstHitOnTheLayerThroughTheScreenPoint) {
  const std::filesystem::path project = std::filesystem::path(MIMBELU_ASSETS_DIR) / "project.json";
  ASSERT_TRUE(std::filesystem::exists(project));
  ProjectSettings::Load(project);
  const int ground = LayerMask::NameToLayer("Ground");
  ASSERT_GE(ground, 0);
  Screen::SetSize(1366, 768);

  Scene scene;
  // No camera yet: the command says so.
  EXPECT_EQ(testing_support::RunCommand(&scene, "raycast", {"683", "384", "all"}).rfind("fail: raycast: no active camera", 0), 0u);

  GameObject& cam = scene.CreateObject("Camera001");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>()->fieldOfView = 60;
  // Straight ahead along +Z: the baby (9), then a wall on the Ground layer. Distances count from
  // the ray's origin on the near plane (0.1 in front of the camera).
  GameObject& baby = scene.CreateObject("Bebe");
  baby.layer = 9;
  baby.transform().SetPosition({0, 0, 5});
  baby.AddComponent<SphereCollider>()->radius = 0.5f;
  GameObject& wall = scene.CreateObject("Suelo");
  wall.layer = ground;
  wall.transform().SetPosition({0, 0, 10});
  wall.AddComponent<BoxCollider>()->size = {20, 20, 1};

  struct Case {
    const char* x;
    const char* y;
    const char* layer;
    const char* expected;
  };
  const Case cases[] = {
      {"683", "384", "all", "Bebe point=(0, 0, 4.5) distance=4.4"},
      {"683", "384", "9", "Bebe point=(0, 0, 4.5) distance=4.4"},
      {"683", "384", "Ground", "Suelo point=(0, 0, 9.5) distance=9.4"},
      {"683", "384", "18", "none"},
      {"0", "0", "9", "none"},  // the corner of the screen misses the baby
      {"683", "384", "Nope", "fail: raycast: unknown layer 'Nope'"},
      {"683", "384", "32", "fail: raycast: unknown layer '32'"},
      {"x", "384", "9", "fail: raycast: x and y must be numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " " + c.y + " " + c.layer);
    EXPECT_EQ(testing_support::RunCommand(&scene, "raycast", {c.x, c.y, c.layer}), c.expected);
  }
  EXPECT_EQ(testing_support::RunCommand(&scene, "raycast", {"1", "2"}).rfind("fail: usage", 0), 0u);
}

}  // namespace
}  // namespace mimbelu
