// The real main scene drawn in a window: the baby is there, and the vitals' dirt stages and
// fatness shapes show on screen.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/procedural/MeshGenerators.h"
#include "engine/core/Project.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderer.h"
#include "support/GameFixture.h"
#include "support/HiddenWindow.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

class MainSceneDrawTest : public ::testing::Test {
protected:
  std::unique_ptr<GameFixture> fixture;
  std::unique_ptr<Window> window;
  Game* game = nullptr;
  GLRenderer* renderer = nullptr;

  void SetUp() override {
    fixture = std::make_unique<GameFixture>("draw");
    window = std::make_unique<Window>();
    if (!OpenHiddenWindow(*window, 480, 270)) GTEST_SKIP() << "no display";
    ASSERT_TRUE(fixture->Boot());
    game = &fixture->game();
    renderer = &StartRendering(*window, *game->scene(), false);
    ASSERT_TRUE(renderer->ok());
    // These pictures compare the baby's looks from frame to frame: it holds its authored pose
    // instead of breathing, crying and looking around.
    for (auto* a : game->scene()->FindWithTag("Bebe")->GetComponentsInChildren<Animator>(true)) a->SetController(nullptr);
    // The pictures are of the 3D scene: the interface (the name panel of a first start) stays out.
    if (GameObject* hud = game->scene()->Find("Main/Interfaz")) hud->SetActive(false);
  }
  void TearDown() override {
    fixture->Shutdown();  // before the window closes
    window.reset();
    fixture.reset();
  }
  std::shared_ptr<Texture> Frames(int n) {
    for (int i = 0; i < n; ++i) game->scene()->Frame(1.0f / 30);
    return renderer->ReadScreen();
  }
  // Sum of channel differences over the centre third of the screen.
  static long Difference(const Texture& a, const Texture& b) {
    long d = 0;
    for (int y = a.height() / 3; y < a.height() * 2 / 3; ++y)
      for (int x = a.width() / 3; x < a.width() * 2 / 3; ++x)
        for (int c = 0; c < 3; ++c)
          d += std::abs(int(a.pixels()[(size_t(y) * a.width() + x) * 4 + c]) - int(b.pixels()[(size_t(y) * b.width() + x) * 4 + c]));
    return d;
  }
};

TEST_F(MainSceneDrawTest, TheBabyIsDrawnInTheMiddleOfTheRoom) {
  const auto withBaby = Frames(3);
  GameObject* bebe = game->scene()->FindWithTag("Bebe");
  ASSERT_NE(bebe, nullptr);
  bebe->SetActive(false);
  const auto room = Frames(1);
  const long pixels = (withBaby->width() / 3) * (withBaby->height() / 3);
  EXPECT_GT(Difference(*withBaby, *room), pixels * 20) << "the centre looks like the empty room";
  EXPECT_GT(renderer->lastFrame().drawCalls, 3);
}

TEST_F(MainSceneDrawTest, DirtStagesAndFatnessChangeTheBaby) {
  auto* v = ControlVariables::instance;
  ASSERT_NE(v, nullptr);
  const auto clean = Frames(3);
  v->suciedad = 100.0f;  // the last dirt stage, and the full dirt overlay
  const auto dirty = Frames(2);
  EXPECT_EQ(v->texturaCaraActual, 4);
  const long pixels = (clean->width() / 3) * (clean->height() / 3);
  EXPECT_GT(Difference(*clean, *dirty), pixels * 3);

  v->suciedad = 0.0f;
  const auto cleanAgain = Frames(2);
  EXPECT_LT(Difference(*clean, *cleanAgain), Difference(*clean, *dirty) / 10);
  v->gordura = 100.0f;
  const auto fat = Frames(2);
  EXPECT_NEAR(v->piel->GetBlendShapeWeight(0), 100.0f, 0.01f);  // slims a little every step
  EXPECT_GT(Difference(*cleanAgain, *fat), pixels * 3);
}

// Within one dirt stage only the overlay amount changes: it is set on the body's first
// material, which must be skin that shows.
TEST_F(MainSceneDrawTest, TheDirtOverlayShowsWithinOneStage) {
  auto* v = ControlVariables::instance;
  ASSERT_NE(v, nullptr);
  v->suciedad = 0.0f;
  const auto clean = Frames(3);
  v->suciedad = 24.0f;
  const auto overlaid = Frames(2);
  EXPECT_EQ(v->texturaCaraActual, 0);
  auto* go = v->go.Get();
  ASSERT_NE(go, nullptr);
  EXPECT_NEAR(go->GetComponent<Renderer>()->material()->GetFloat("_Blend"), 0.24f, 0.001f);
  const long pixels = (clean->width() / 3) * (clean->height() / 3);
  EXPECT_GT(Difference(*clean, *overlaid), pixels * 2) << "the dirt overlay hardly shows";
}

// Clothes hide body parts through the transparent material: hidden, the torso is gone from
// the picture; shown again, the picture is as before.
TEST_F(MainSceneDrawTest, HiddenPartsLeaveThePicture) {
  auto* v = ControlVariables::instance;
  ASSERT_NE(v, nullptr);
  const auto shown = Frames(3);
  ControlVariables::OcultarCuerpo(true);
  const auto hidden = Frames(1);
  ControlVariables::OcultarCuerpo(false);
  const auto again = Frames(1);
  const long pixels = (shown->width() / 3) * (shown->height() / 3);
  EXPECT_GT(Difference(*shown, *hidden), pixels * 3);
  EXPECT_LT(Difference(*shown, *again), Difference(*shown, *hidden) / 10);
}

// The shop preview's layer is for the preview camera only: the room's camera leaves it out.
TEST_F(MainSceneDrawTest, TheMainCameraLeavesOutTheShopPreviewLayer) {
  const auto before = Frames(3);
  auto& caja = game->scene()->CreateObject("articulo en la tienda");
  caja.layer = LayerMask::NameToLayer("rendertienda");
  ASSERT_GE(caja.layer, 0);
  auto* filter = caja.AddComponent<MeshFilter>();
  filter->sharedMesh = MakeBox(glm::vec3(0.3f));
  auto* r = caja.AddComponent<MeshRenderer>();
  auto rojo = std::make_shared<Material>();
  rojo->SetColor("_Color", {1, 0, 0, 1});
  r->sharedMaterials = {rojo};
  caja.transform().SetPosition(Camera::main()->transform().TransformPoint({0, 0, 1}));
  EXPECT_LT(Difference(*before, *Frames(1)), 1000);
  caja.layer = 0;  // on an ordinary layer the same box fills the middle of the picture
  const long pixels = (before->width() / 3) * (before->height() / 3);
  EXPECT_GT(Difference(*before, *Frames(1)), pixels * 20);
}

}  // namespace
}  // namespace mimbelu
