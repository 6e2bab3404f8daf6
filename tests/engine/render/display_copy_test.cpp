// Display-only copies (the shop's preview): only what draws and animates is made, nothing else
// wakes, the layer is the copy's alone, and the copy is scaled to fit and centred on its holder;
// render textures named by path are shared by whoever names them.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/DisplayCopy.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RawImage.h"

namespace mimbelu {

// A behaviour a preview must not run: it counts its wake-ups.
class DisplayCopyWalker : public Component {
  MIMBELU_COMPONENT(DisplayCopyWalker, Component)
public:
  static inline int awakened = 0;
  void Awake() override { ++awakened; }
};
MIMBELU_REFLECT(DisplayCopyWalker) {}

// A behaviour the caller keeps by name (the diaper print changer of the game).
class DisplayCopyPrint : public Component {
  MIMBELU_COMPONENT(DisplayCopyPrint, Component)
};
MIMBELU_REFLECT(DisplayCopyPrint) {}

namespace {

// A toy of 2 x 1 x 0.5 units whose middle is at (1, 0.5, 0) of its root, with a body, a collider,
// a walking behaviour, an animator and, on a child, a print changer.
std::shared_ptr<Prefab> Toy() {
  return Prefab::FromJson(std::string(R"({
    "name": "Juguete", "layer": 8,
    "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "DisplayCopyWalker"},
                   {"type": "Animator"}],
    "children": [{"name": "Malla", "transform": {"position": [1, 0.5, 0]},
                  "components": [{"type": "MeshFilter", "mesh": "procedural/cuboid"},
                                 {"type": "MeshRenderer"}, {"type": "DisplayCopyPrint"},
                                 {"type": "DisplayCopyWalker"}]}]
  })"), "juguete.json");
}

TEST(DisplayCopy, KeepsWhatDrawsAndWakesNothingElse) {
  Scene scene;
  scene.MakeActive();
  auto tpl = Toy();
  ASSERT_TRUE(tpl);
  auto& holder = scene.CreateObject("dumitienda");
  holder.transform().SetPositionAndRotation({0, -300, 0}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
  DisplayCopyWalker::awakened = 0;
  GameObject* copy = InstantiateForDisplay(*tpl, holder.transform(), 14, {"DisplayCopyPrint"});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(DisplayCopyWalker::awakened, 0) << "a dropped behaviour never wakes";
  EXPECT_EQ(copy->transform().parent(), &holder.transform());
  EXPECT_EQ(copy->GetComponentInChildren<Rigidbody>(true), nullptr);
  EXPECT_EQ(copy->GetComponentInChildren<Collider>(true), nullptr);
  EXPECT_EQ(copy->GetComponentInChildren<DisplayCopyWalker>(true), nullptr);
  EXPECT_NE(copy->GetComponent<Animator>(), nullptr);
  GameObject* malla = copy->transform().Find("Malla") ? &copy->transform().Find("Malla")->gameObject() : nullptr;
  ASSERT_NE(malla, nullptr);
  EXPECT_NE(malla->GetComponent<MeshRenderer>(), nullptr);
  EXPECT_NE(malla->GetComponent<MeshFilter>(), nullptr);
  EXPECT_NE(malla->GetComponent<DisplayCopyPrint>(), nullptr) << "kept by name";
  EXPECT_EQ(copy->layer, 14);
  EXPECT_EQ(malla->layer, 14);
  EXPECT_NEAR(glm::length(copy->transform().position() - glm::vec3(0, -300, 0)), 0.0f, 1e-4f);

  // The template is untouched: a normal instance has its authored layer and everything wakes.
  GameObject* normal = Instantiate(*tpl);
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->layer, 8);
  EXPECT_EQ(normal->transform().Find("Malla")->gameObject().layer, 0);
  EXPECT_NE(normal->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(DisplayCopyWalker::awakened, 2);
}

TEST(DisplayCopy, FitScalesTheLargestSideAndCentresOnTheHolder) {
  Scene scene;
  scene.MakeActive();
  auto tpl = Toy();
  auto& holder = scene.CreateObject("dumitienda");
  holder.transform().SetPosition({5, 0, 0});
  GameObject* copy = InstantiateForDisplay(*tpl, holder.transform(), 14);
  ASSERT_NE(copy, nullptr);
  // The cube is 1 unit; stretch it to 2 x 1 x 0.5 through the child's scale.
  Transform& malla = *copy->transform().Find("Malla");
  malla.localScale = {2, 1, 0.5f};
  ASSERT_TRUE(FitForDisplay(*copy, holder.transform(), 3.0f));
  glm::vec3 lo(1e9f), hi(-1e9f);
  const auto mesh = malla.gameObject().GetComponent<MeshRenderer>()->DrawnMesh();
  ASSERT_TRUE(mesh);
  for (const auto& v : mesh->vertices) {
    const glm::vec3 p = holder.transform().InverseTransformPoint(glm::vec3(malla.localToWorldMatrix() * glm::vec4(v, 1)));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  EXPECT_NEAR(hi.x - lo.x, 3.0f, 1e-3f);
  EXPECT_NEAR(hi.y - lo.y, 1.5f, 1e-3f);
  EXPECT_NEAR(glm::length((lo + hi) * 0.5f), 0.0f, 1e-3f) << "centred on the holder";

  // Nothing drawn: nothing to fit.
  auto& empty = scene.CreateObject("vacio", &holder.transform());
  EXPECT_FALSE(FitForDisplay(empty, holder.transform(), 3.0f));
  EXPECT_EQ(empty.transform().localScale, glm::vec3(1.0f));
}

TEST(DisplayCopy, ARenderTextureNamedTwiceIsOneTexture) {
  Scene scene;
  scene.MakeActive();
  auto tpl = Prefab::FromJson(std::string(R"({
    "name": "Vista",
    "children": [
      {"name": "Camara", "components": [{"type": "Camera", "cullingMask": 16384,
        "targetTexture": "rendertexture?name=prueba&width=256&height=128"}]},
      {"name": "Imagen", "components": [{"type": "RawImage",
        "texture": "rendertexture?name=prueba&width=256&height=128"}]}]
  })"), "vista.json");
  ASSERT_TRUE(tpl);
  GameObject* vista = Instantiate(*tpl);
  ASSERT_NE(vista, nullptr);
  auto* cam = vista->transform().Find("Camara")->gameObject().GetComponent<Camera>();
  auto* img = vista->transform().Find("Imagen")->gameObject().GetComponent<RawImage>();
  ASSERT_TRUE(cam && img && cam->targetTexture);
  EXPECT_EQ(cam->targetTexture, img->texture);
  EXPECT_EQ(cam->targetTexture->width(), 256);
  EXPECT_EQ(cam->targetTexture->height(), 128);
  EXPECT_NE(Resources::Load<RenderTexture>("rendertexture?name=otra&width=256&height=128"), cam->targetTexture);
}

}  // namespace
}  // namespace mimbelu
