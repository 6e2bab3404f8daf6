// The pulsing border drawn in a hidden window: the outline around a button reaches the screen in
// the colour of the pulse, and a border without a time scale stays in its first colour.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/HiddenWindow.h"
#include "ui/Widgets.h"

namespace mimbelu {
namespace {

glm::vec3 Pixel(const Texture& shot, int x, int y) {
  const uint8_t* p = &shot.pixels()[(static_cast<size_t>(y) * shot.width() + x) * 4];
  return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

TEST(BorderColorChangueGl, TheOutlineIsDrawnInThePulsesColour) {
  Window window;
  if (!OpenHiddenWindow(window)) GTEST_SKIP() << "no display";
  Screen::SetSize(WindowOptions{}.width, WindowOptions{}.height);
  const Color rojo{1, 0, 0, 1}, azul{0, 0, 1, 1};
  for (float seconds : {5.0f, 0.0f}) {
    SCOPED_TRACE(seconds);
    Scene scene;
    scene.MakeActive();
    GLRenderer& renderer = StartRendering(window, scene, false);
    ASSERT_TRUE(renderer.ok());
    scene.CreateObject("Main Camera").AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject& canvas = scene.CreateObject("Interfaz");
    canvas.AddComponent<Canvas>();
    GameObject& boton = scene.CreateObject("BotonAnuncios", &canvas.transform());
    RectTransform* rt = EnsureRectTransform(boton);
    rt->sizeDelta = {200, 100};
    boton.AddComponent<Image>()->color = {1, 1, 1, 1};
    Outline* outline = boton.AddComponent<Outline>();
    outline->effectDistance = {8, -8};
    auto b = std::make_unique<BorderColorChangue>();
    b->ColorUno = rojo;
    b->ColorDos = azul;
    b->seconds = seconds;
    auto* border = static_cast<BorderColorChangue*>(boton.AddComponentDeferred(std::move(b)));
    scene.AwakeTree(boton);

    for (int i = 0; i < 4; ++i) scene.Frame(0.013f);
    const auto shot = renderer.ReadScreen();
    ASSERT_TRUE(shot);
    const Rect r = rt->ScreenRect();
    const float escala = r.width / 200.0f;
    // Just right of the button, half the outline's reach out, at mid height: only the outline.
    const int x = static_cast<int>(r.x + r.width + 4 * escala), y = static_cast<int>(r.y + r.height / 2);
    const glm::vec3 got = Pixel(*shot, x, y);
    const Color want = seconds > 0 ? border->ColorMix : rojo;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 0.03f) << "channel " << c;
    if (seconds > 0) {
      EXPECT_GT(want.r * want.b, 0.01f) << "a mix of both ends, not one of them";
    }
    // Inside, the button keeps its own colour.
    const glm::vec3 dentro = Pixel(*shot, static_cast<int>(r.x + r.width / 2), y);
    EXPECT_NEAR(dentro.g, 1.0f, 0.03f);
  }
}

}  // namespace
}  // namespace mimbelu
