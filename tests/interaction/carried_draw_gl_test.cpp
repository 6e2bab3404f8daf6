// The real main scene drawn in a window: a carried item sits where the pointer touches the baby,
// half inside its body, and the camera of the "top" layer draws it over the scene; the main
// camera leaves it out.
#include <gtest/gtest.h>

#include <cstdlib>

#include "baby/Bebe.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderer.h"
#include "interaction/Esponja.h"
#include "interaction/UserManager.h"
#include "support/GameFixture.h"
#include "support/HiddenWindow.h"

namespace mimbelu {
namespace {

class CarriedDrawTest : public ::testing::Test {
protected:
  std::unique_ptr<GameFixture> fixture;
  std::unique_ptr<Window> window;
  Scene* scene = nullptr;
  GLRenderer* renderer = nullptr;

  void SetUp() override {
    fixture = std::make_unique<GameFixture>("carried_draw");
    window = std::make_unique<Window>();
    if (!OpenHiddenWindow(*window, 480, 270)) GTEST_SKIP() << "no display";
    ASSERT_TRUE(fixture->Boot());
    scene = fixture->game().scene();
    renderer = &StartRendering(*window, *scene, false);
    ASSERT_TRUE(renderer->ok());
    // The pictures are of the 3D scene: the interface (the name panel of a first start) stays out.
    if (GameObject* hud = scene->Find("Main/Interfaz")) hud->SetActive(false);
  }
  void TearDown() override {
    if (fixture) fixture->Shutdown();  // before the window closes
    window.reset();
    fixture.reset();
  }
  std::shared_ptr<Texture> Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      scene->Frame(1.0f / 30);
    }
    return renderer->ReadScreen();
  }
  // Sum of channel differences over a square of `half` pixels around `p`.
  static long Difference(const Texture& a, const Texture& b, glm::vec2 p, int half) {
    long d = 0;
    for (int y = int(p.y) - half; y <= int(p.y) + half; ++y)
      for (int x = int(p.x) - half; x <= int(p.x) + half; ++x) {
        if (x < 0 || y < 0 || x >= a.width() || y >= a.height()) continue;
        for (int c = 0; c < 3; ++c) {
          const size_t i = (size_t(y) * a.width() + x) * 4 + c;
          d += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
        }
      }
    return d;
  }
};

TEST_F(CarriedDrawTest, TheTopCameraDrawsTheCarriedSpongeOverTheBaby) {
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  GameObject* top = scene->Find("Main/Main Camera/Camara Top");
  ASSERT_NE(top, nullptr);
  ASSERT_NE(UserManager::instance, nullptr);
  // The baby's chest, under the pointer.
  GameObject* pecho = scene->Find("Main/Bebe/BebeGeometria/pelvis/spine/colision");
  ASSERT_NE(pecho, nullptr);
  const glm::vec3 s = cam->WorldToScreenPoint(pecho->transform().position());
  const glm::vec2 p{s.x, s.y};
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(p), 1000, LayerMask::Bit(UserManager::kCapaBebe)));
  // What the sponge leaves in the scene, its bubbles and the foam on the baby, is not the carried
  // object looked for here: the foam patches stay out and the sponge's effect is off.
  for (EspumaController* f : scene->FindObjectsOfType<EspumaController>()) f->gameObject().SetActive(false);
  Input::SetMousePosition(p);
  const auto sinNada = Frames(45);  // the marker arrives at the chest

  Bebe::EjecutaOnClickItemStatic("esponja");
  if (esponja* efecto = scene->FindObjectOfType<esponja>()) efecto->SetEnabled(false);
  const auto conEsponja = Frames(2);
  top->GetComponent<Camera>()->SetEnabled(false);
  const auto sinCamaraTop = Frames(1);

  const glm::vec3 m = cam->WorldToScreenPoint(UserManager::GetPosition());
  const glm::vec2 marcador{m.x, m.y};
  constexpr int kMitad = 6;
  const long visto = Difference(*conEsponja, *sinNada, marcador, kMitad);
  EXPECT_GT(visto, (2 * kMitad + 1) * (2 * kMitad + 1) * 30) << "the sponge does not show over the baby";
  EXPECT_LT(Difference(*sinCamaraTop, *sinNada, marcador, kMitad), visto / 4) << "the main camera draws the top layer";
}

}  // namespace
}  // namespace mimbelu
