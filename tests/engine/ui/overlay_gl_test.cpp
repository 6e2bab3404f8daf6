// An overlay whose scene was made before any window (the runner opens one for its first
// picture) draws once the scene draws into a window, and is in the captured frame.
#include <gtest/gtest.h>

#include <memory>

#include <SDL.h>
#include <imgui.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/InputMapper.h"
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

// In the game's own window the overlay reads the window's events: a drag on its slider follows
// the mouse to the end of the track, and the game never sees that press.
TEST(OverlayGl, ASliderFollowsTheWindowsMouseAndKeepsItFromTheGame) {
  Window window;
  if (!OpenHiddenWindow(window)) GTEST_SKIP() << "no display";
  Screen::SetSize(WindowOptions{}.width, WindowOptions{}.height);
  auto scene = std::make_unique<Scene>();
  scene->MakeActive();
  scene->CreateObject("Main Camera").AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  float value = 2;
  ImGuiOverlay::Add(nullptr, [&] {
    OverlayBeginArea("valores", {120, 0}, {200, 300});
    if (auto v = OverlayHorizontalSlider("valor", value, 0, 10)) value = *v;
    OverlayEndArea();
  });
  ImGuiOverlay& overlay = scene->System<ImGuiOverlay>();
  ASSERT_TRUE(StartRendering(window, *scene, false).ok());
  InputMapper mapper;
  bool pointerSeen = false;
  auto frame = [&](std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    Input::BeginFrame();
    mapper.BeginFrame();
    window.PollEvents(mapper);
    mapper.EndFrame();
    pointerSeen = pointerSeen || Input::GetPointer();
    scene->Frame(1.0f / 30);
  };
  auto motion = [](float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(x);
    e.motion.y = static_cast<Sint32>(y);
    return e;
  };
  auto button = [](Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(x);
    e.button.y = static_cast<Sint32>(y);
    return e;
  };
  frame({});
  const OverlayItem* track = overlay.Item("valor slider");
  ASSERT_TRUE(track);
  const float y = (track->min.y + track->max.y) / 2, grab = track->trackLow + 0.2f * (track->trackHigh - track->trackLow);
  frame({motion(grab, y)});
  frame({button(SDL_MOUSEBUTTONDOWN, grab, y)});
  EXPECT_NEAR(value, 2.0f, 0.1f);
  for (float x = grab; x < track->max.x + 40; x += 20) frame({motion(x, y)});
  frame({});
  EXPECT_FLOAT_EQ(value, 10.0f) << "dragged past the end of the track";
  frame({button(SDL_MOUSEBUTTONUP, track->max.x + 40, y)});
  EXPECT_FALSE(pointerSeen) << "the press on the overlay never reached the game";
  scene.reset();
}

}  // namespace
}  // namespace mimbelu
