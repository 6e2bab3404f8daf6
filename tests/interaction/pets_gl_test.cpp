// The pets drawn: on the garden's lawn, the puppy and the kitten mid-walk cover a fair part of
// the picture where they stand (their skinned meshes follow their bones rather than collapsing
// to a point or vanishing), and each shows its own coat. With MIMBELU_DOCS_DIR set the picture
// is saved there as pets.png (the close picture of the pets in docs/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "support/HiddenWindow.h"
#include "support/Pictures.h"

namespace mimbelu {
namespace {

const std::filesystem::path kAssets(MIMBELU_ASSETS_DIR);

using mimbelu::testing::Changed;

// Share of pixels that pass `test(r, g, b)`.
template <class Test>
double Share(const Texture& t, Test test) {
  long n = 0, hit = 0;
  for (size_t i = 0; i + 3 < t.pixels().size(); i += 4, ++n) hit += test(t.pixels()[i], t.pixels()[i + 1], t.pixels()[i + 2]);
  return n ? double(hit) / double(n) : 0;
}
// The puppy's coat, lit or in shade: light and nearly grey.
bool Whitish(int r, int g, int b) { return std::min({r, g, b}) > 170 && std::max({r, g, b}) - std::min({r, g, b}) < 45; }
// The kitten's: red over green over blue, well apart.
bool Orange(int r, int g, int b) { return r > 150 && r - b > 90 && g - b > 25 && r - g > 25; }

GameObject* WalkingPet(const std::string& id, glm::vec3 at, float yaw) {
  GameObject* pet = Instantiate(*Resources::Load<Prefab>("prefabs/mascotas/" + id + "_tienda"));
  if (!pet) return nullptr;
  pet->transform().localPosition = at;
  pet->transform().localRotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
  auto* an = pet->AddComponent<Animator>();
  an->SetController(Resources::Load<RuntimeAnimatorController>("anim/mascota_" + id));
  an->SetBool("Moving", true);
  an->SetFloat("Velocity", 4.0f);
  return pet;
}

TEST(PetsGlTest, ThePuppyAndTheKittenDrawMidWalkOnTheLawn) {
  ProjectSettings::Load(kAssets / "project.json");
  AssetsDir::Set(kAssets);
  Resources::ClearCache();
  Window window;  // outlives the scene: the scene's meshes are freed while GL is there
  if (!OpenHiddenWindow(window, 960, 540)) GTEST_SKIP() << "no display";
  Scene scene;
  scene.MakeActive();
  GLRenderer& r = StartRendering(window, scene, false);

  RenderSettings::ambientIntensity = 1;
  RenderSettings::ambientSkyColor = {0.5f, 0.54f, 0.6f, 1};
  RenderSettings::ambientEquatorColor = {0.45f, 0.45f, 0.42f, 1};
  RenderSettings::ambientGroundColor = {0.35f, 0.4f, 0.3f, 1};
  GameObject* garden = Instantiate(*Resources::Load<Prefab>("prefabs/escenarios/jardin"));
  ASSERT_NE(garden, nullptr);
  // The toys lie further off; the pets have the middle of the lawn.
  if (Transform* toys = garden->transform().Find("Juguetes")) toys->gameObject().SetActive(false);

  GameObject& cam = scene.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  auto* camera = cam.AddComponent<Camera>();
  camera->fieldOfView = 35;
  cam.transform().localPosition = {7.5f, 3.6f, 1.2f};
  cam.transform().localRotation = LookRotation(glm::vec3(0, 1.1f, 0.2f) - cam.transform().localPosition);
  GameObject& key = scene.CreateObject("Llave");
  key.AddComponent<Light>()->intensity = 0.8f;
  key.transform().localRotation = LookRotation({-0.4f, -1.0f, -0.5f});

  GameObject* perrito = WalkingPet("perrito", {0.0f, 0, -1.9f}, 38);
  GameObject* gatito = WalkingPet("gatito", {-0.3f, 0, 1.9f}, 142);
  ASSERT_NE(perrito, nullptr);
  ASSERT_NE(gatito, nullptr);
  // A quarter of the way into the walk cycle: one diagonal pair forward, the other back.
  for (int i = 0; i < 12; ++i) scene.Frame(1.0f / 60);
  const auto with = r.ReadScreen();
  ASSERT_NE(with, nullptr);
  if (const char* docs = std::getenv("MIMBELU_DOCS_DIR")) ScreenCapture::SaveImage(*with, std::filesystem::path(docs) / "pets.png");

  perrito->SetActive(false);
  gatito->SetActive(false);
  scene.Frame(1.0f / 60);
  const auto without = r.ReadScreen();
  ASSERT_NE(without, nullptr);
  const double covered = Changed(*with, *without);
  EXPECT_GT(covered, 0.06) << "the pets hardly draw";
  EXPECT_LT(covered, 0.6);
  const double orange = Share(*with, Orange) - Share(*without, Orange);
  const double white = Share(*with, Whitish) - Share(*without, Whitish);
  EXPECT_GT(orange, 0.012) << "no orange kitten";
  EXPECT_GT(white, 0.012) << "no white puppy";
  std::cout << "pets cover " << covered << " of the picture; orange " << orange << ", white " << white << "\n";
}

}  // namespace
}  // namespace mimbelu
