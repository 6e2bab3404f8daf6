// The shop's 3D preview drawn in a window: the item panel's image shows what the preview camera
// draws (only while the panel shows), the shown item appears there, only that camera sees the
// preview's layer, and an emptied panel shows only the stage's background.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/RawImage.h"
#include "support/GameFixture.h"
#include "support/HiddenWindow.h"
#include "ui/InterfaceManager.h"

namespace mimbelu {
namespace {

class ShopPreviewDraw : public ::testing::Test {
protected:
  void SetUp() override {
    fixture = std::make_unique<GameFixture>("shop_preview_draw");
    window = std::make_unique<Window>();
    if (!OpenHiddenWindow(*window, 683, 384)) GTEST_SKIP() << "no display";
    ASSERT_TRUE(fixture->Boot());
    renderer = &StartRendering(*window, fixture->scene(), false);
    ASSERT_TRUE(renderer->ok());
    fixture->scene().Run(1.5, 0.02f);
    ui = InterfaceManager::instance;
    ASSERT_NE(ui, nullptr);
    GameObject* cam = fixture->scene().Find("Main/TiendaPreview/CamaraTienda");
    ASSERT_NE(cam, nullptr);
    preview = cam->GetComponent<Camera>();
    ASSERT_TRUE(preview && preview->targetTexture);
  }
  void TearDown() override {
    if (fixture) fixture->Shutdown();
    window.reset();
    fixture.reset();
  }
  // Pixels of the preview texture that differ clearly from its background.
  int ModelPixels() {
    for (int i = 0; i < 3; ++i) fixture->scene().Frame(1.0f / 30);
    RenderTexture& t = *preview->targetTexture;
    renderer->ReadBack(t);
    const Color bg = preview->backgroundColor;
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x) {
        const Color c = t.GetPixel(x, y);
        if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 0.15f) ++n;
      }
    return n;
  }

  std::unique_ptr<GameFixture> fixture;
  std::unique_ptr<Window> window;
  GLRenderer* renderer = nullptr;
  InterfaceManager* ui = nullptr;
  Camera* preview = nullptr;
};

TEST_F(ShopPreviewDraw, TheItemTurnsInThePanelsImageOnly) {
  ASSERT_TRUE(ui->CompraDeItemObjeto);
  Transform* image = ui->CompraDeItemObjeto->transform().Find("Vista/Modelo");
  ASSERT_NE(image, nullptr);
  auto* raw = image->gameObject().GetComponent<RawImage>();
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->texture, preview->targetTexture) << "the image shows what the preview camera draws";
  EXPECT_FALSE(preview->enabled()) << "nothing drawn while the item panel is closed";

  ui->itemParaTienda("gorrolana");
  const int shown = ModelPixels();
  const int area = preview->targetTexture->width() * preview->targetTexture->height();
  EXPECT_GT(shown, area / 10) << "the hat fills a good part of the preview";
  EXPECT_LT(shown, area * 9 / 10) << "with the stage around it";

  // Only the preview camera draws the preview's layer (the stage stands far below the rooms).
  const uint32_t tienda = 1u << LayerMask::NameToLayer("rendertienda");
  EXPECT_EQ(preview->cullingMask, tienda);
  for (Camera* c : fixture->scene().FindObjectsOfType<Camera>())
    if (c != preview) {
      EXPECT_EQ(c->cullingMask & tienda, 0u) << c->gameObject().name;
    }

  InterfaceManager::PanelTiendaVacio();
  EXPECT_EQ(ModelPixels(), 0) << "the emptied panel shows no model";
}

}  // namespace
}  // namespace mimbelu
