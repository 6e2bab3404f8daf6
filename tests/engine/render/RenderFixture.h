#pragma once
// A hidden window with a scene drawn into it, for the renderer's tests (run under xvfb-run).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "support/HiddenWindow.h"

namespace mimbelu {

class RenderFixture : public ::testing::Test {
protected:
  static constexpr int kW = 320, kH = 240;
  std::unique_ptr<Window> window;
  std::unique_ptr<Scene> scene;
  GLRenderer* renderer = nullptr;
  Camera* camera = nullptr;

  void SetUp() override {
    window = std::make_unique<Window>();
    if (!OpenHiddenWindow(*window, kW, kH)) GTEST_SKIP() << "no display";
    scene = std::make_unique<Scene>();
    renderer = &StartRendering(*window, *scene, false);
    ASSERT_TRUE(renderer->ok());
    auto& cam = scene->CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = {0, 0, -3};
    camera = cam.AddComponent<Camera>();
    camera->backgroundColor = {0, 0, 1, 1};
    auto& light = scene->CreateObject("Light");
    light.transform().SetLocalEulerAngles({50, 30, 0});
    light.AddComponent<Light>();
  }
  void TearDown() override {
    scene.reset();
    window.reset();
  }

  static std::shared_ptr<Material> Flat(const Color& c, const char* shader = "unlit") {
    auto m = std::make_shared<Material>();
    m->shader = shader;
    m->SetColor(c);
    return m;
  }
  GameObject& Object(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, glm::vec3 at = {0, 0, 0}) {
    auto& go = scene->CreateObject(name);
    go.transform().localPosition = at;
    go.AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    go.AddComponent<MeshRenderer>()->sharedMaterials = {std::move(mat)};
    return go;
  }
  // The contact sheets' view: a pale sky behind, the camera 4.6 units out along +Z looking back
  // at the origin with a 40-degree field.
  static constexpr glm::vec4 kSheetSky{0.86f, 0.9f, 0.95f, 1.0f};
  void SheetCamera() {
    camera->backgroundColor = Color(kSheetSky.r, kSheetSky.g, kSheetSky.b, 1);
    camera->fieldOfView = 40;
    Transform& cam = camera->gameObject().transform();
    cam.localPosition = {0, 0, 4.6f};
    cam.localRotation = glm::quat(glm::radians(glm::vec3(0, 180, 0)));
  }
  // Centres a mesh on its own origin and scales it so that its largest side is `span` long, so
  // every mesh of a sheet fills its picture alike.
  static void Fit(Mesh& mesh, float span) {
    const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    const glm::vec3 size = hi - lo;
    const float s = span / std::max({size.x, size.y, size.z});
    for (auto& v : mesh.vertices) v = (v - (lo + hi) * 0.5f) * s;
    mesh.Apply();
  }
  std::shared_ptr<Texture> Frame() {
    scene->Frame(1.0f / 30);
    return renderer->ReadScreen();
  }
  static glm::ivec4 At(const Texture& t, int x, int y) {
    const uint8_t* p = &t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Sum of absolute channel differences over a centred box of half-size r.
  static long Difference(const Texture& a, const Texture& b, int r) {
    long d = 0;
    for (int y = a.height() / 2 - r; y < a.height() / 2 + r; ++y)
      for (int x = a.width() / 2 - r; x < a.width() / 2 + r; ++x) {
        const glm::ivec4 p = At(a, x, y), q = At(b, x, y);
        d += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      }
    return d;
  }
};

}  // namespace mimbelu
