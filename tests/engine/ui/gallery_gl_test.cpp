// The widget gallery drawn in a hidden window: text reaches the screen in its colour.
#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/ImGuiOverlay.h"
#include "engine/ui/RectTransform.h"
#include "support/HiddenWindow.h"

namespace mimbelu {
namespace {

// Pixels inside a screen rectangle within `tolerance` of a colour on every channel.
int CountColour(const Texture& shot, const Rect& r, glm::ivec3 colour, int tolerance) {
  // The rectangle is cut to the image, so one partly off screen counts only its visible part and
  // one wholly outside gives 0. Image row y is taken as screen height y, and alpha is not
  // compared.
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(shot.height(), static_cast<int>(r.y + r.height)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(shot.width(), static_cast<int>(r.x + r.width)); ++x) {
      // Four bytes a pixel, row by row: in a shot 1366 wide, pixel (10, 2) starts at byte (2 *
      // 1366 + 10) * 4 = 10968.
      const uint8_t* p = &shot.pixels()[(static_cast<size_t>(y) * shot.width() + x) * 4];
      if (std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
          std::abs(p[2] - colour.b) <= tolerance)
        ++n;
    }
  return n;
}

TEST(GalleryGl, TextIsDrawnInItsColourInsideItsRectangle) {
  Window window;
  if (!OpenHiddenWindow(window)) GTEST_SKIP() << "no display";
  Screen::SetSize(WindowOptions{}.width, WindowOptions{}.height);
  {
    // Declared inside the block so that the scene is destroyed before the window it is drawn in.
    Scene scene;
    scene.MakeActive();
    GLRenderer& renderer = StartRendering(window, scene, false);
    ASSERT_TRUE(renderer.ok());
    auto& cam = scene.CreateObject("Main Camera");
    // Black keeps the cleared background far from the text colours counted below.
    cam.AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    {
      // The gallery's language page is made of the game's localized labels, which this
      // engine-only program does not have: those pieces, and only those, are skipped.
      Log::Capture log;
      auto gallery = Resources::Load<Prefab>("prefabs/gallery");
      ASSERT_TRUE(gallery);
      ASSERT_TRUE(Instantiate(*gallery));
      for (const auto& line : log.Lines())
        EXPECT_NE(line.text.find("unknown component type \"Localization"), std::string::npos) << line.text;
    }
    int overlayFrames = 0;
    ImGuiOverlay::Add(nullptr, [&] {
      ++overlayFrames;
      ImGui::SetNextWindowPos(ImVec2(600, 700));
      ImGui::Begin("overlay");
      ImGui::Text("developer overlay");
      ImGui::End();
    });
    for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 30);
    const auto shot = renderer.ReadScreen();
    ASSERT_TRUE(shot);
    ASSERT_TRUE(FontLibrary::Get().hasFont());
    // A missing title ends as a null pointer and fails the assertion below instead of being
    // dereferenced.
    auto* title = dynamic_cast<RectTransform*>(scene.Find("Gallery/Titulo") ? &scene.Find("Gallery/Titulo")->transform() : nullptr);
    ASSERT_TRUE(title);
    const Rect r = title->ScreenRect();
    // The title is pale yellow (1, 0.93, 0.6) on a dark background.
    const int inside = CountColour(*shot, r, {255, 237, 153}, 12);
    // The bytes compared are 255 times each channel: 0.93 gives 237 and 0.6 gives 153. The
    // tolerance of 12 allows for small differences in the drawn colour.
    EXPECT_GT(inside, 300) << "title glyph pixels inside " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    // Screen y grows upwards, so subtracting moves the box down, to one of the same size 10 pixels
    // under the title.
    const Rect below{r.x, r.y - r.height - 10, r.width, r.height};
    // The limit follows the first count: with 400 pixels inside, fewer than 20 may turn up here.
    EXPECT_LT(CountColour(*shot, below, {255, 237, 153}, 12), inside / 20) << "and not elsewhere";
    if (FontLibrary::Get().hasFallback()) {
      auto& cjk = dynamic_cast<RectTransform&>(scene.Find("Gallery/TextoCJK")->transform());
      EXPECT_GT(CountColour(*shot, cjk.ScreenRect(), {179, 230, 255}, 14), 150) << "CJK glyphs from the fallback font";
    }
    EXPECT_EQ(overlayFrames, 3) << "the overlay's drawer runs once a frame";
  }
}

}  // namespace
}  // namespace mimbelu
