// An overlay whose scene was made before any window (the runner opens one for its first
// picture) draws once the scene draws into a window, and is in the captured frame.
#include <gtest/gtest.h>

#include <memory>

#include <imgui.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/ImGuiOverlay.h"
#include "engine/ui/OverlayGui.h"
#include "support/HiddenWindow.h"

namespace mimbelu {
namespace {

// Pixels of a rectangle given from the top-left (as the overlay places it) that are red.
int RedPixels(const Texture& shot, glm::ivec2 topLeft, glm::ivec2 size) {
  int n = 0;
  for (int y = topLeft.y; y < topLeft.y + size.y; ++y)
    for (int x = topLeft.x; x < topLeft.x + size.x; ++x) {
      const int row = shot.height() - 1 - y;  // the frame's rows run from the bottom
      const uint8_t* p = &shot.pixels()[(static_cast<size_t>(row) * shot.width() + x) * 4];
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++n;
    }
  return n;
}

std::shared_ptr<Texture> CaptureFrame(Scene& scene) {
  std::shared_ptr<Texture> shot;
  ScreenCapture::Request([&](std::shared_ptr<Texture> t) { shot = std::move(t); });
  scene.Frame(1.0f / 30);
  return shot;
}

TEST(OverlayGl, AnOverlayMadeBeforeTheWindowIsInTheCapturedFrame) {
  auto scene = std::make_unique<Scene>();
  scene->MakeActive();
  scene->CreateObject("Main Camera").AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  int built = 0;
  ImGuiOverlay::Add(nullptr, [&] {
    ++built;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(1, 0, 0, 1));
    OverlayBeginArea("rojo", {0, 0}, {1, 1});
    OverlayEndArea();
    ImGui::SetNextWindowPos(ImVec2(100, 100));
    ImGui::SetNextWindowSize(ImVec2(200, 150));
    ImGui::Begin("rojo de verdad", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::End();
    ImGui::PopStyleColor();
    OverlayBeginArea("botones", {330, 0}, {100, 300});
    OverlayRepeatButton("Llora");
    OverlayEndArea();
  });
  ImGuiOverlay& overlay = scene->System<ImGuiOverlay>();
  scene->Frame(1.0f / 30);
  EXPECT_EQ(built, 1) << "headless, the drawers run";
  EXPECT_FALSE(overlay.drawing());

  Window window;
  if (!OpenHiddenWindow(window)) GTEST_SKIP() << "no display";
  Screen::SetSize(WindowOptions{}.width, WindowOptions{}.height);
  ASSERT_TRUE(StartRendering(window, *scene, false).ok());
  auto shot = CaptureFrame(*scene);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(overlay.drawing());
  EXPECT_EQ(built, 2) << "once a frame, drawing or not";
  EXPECT_GT(RedPixels(*shot, {110, 110}, {180, 130}), 180 * 130 * 9 / 10) << "the overlay's window in the frame";
  EXPECT_EQ(RedPixels(*shot, {500, 400}, {200, 200}), 0) << "and nothing of it elsewhere";
  // Its items are where it drew them, and a script's pointer still reaches it.
  const OverlayItem* boton = overlay.Item("Llora");
  ASSERT_TRUE(boton);
  EXPECT_GE(boton->min.x, 330.0f);
  overlay.SetPointer(OverlayPointer{(boton->min + boton->max) / 2.0f, false});
  scene->Frame(1.0f / 30);
  EXPECT_TRUE(overlay.wantsMouse()) << "the pointer over its button";
  overlay.SetPointer(std::nullopt);
  scene.reset();  // the overlay's GL objects go while the window stands
}

}  // namespace
}  // namespace mimbelu
