// The room light of the main scene at the two settings the light switch gives it (light
// intensity 5 or 0 and the warm or the night ambient colours): lit, the room is bright but not
// burnt out; dark, it is clearly darker.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLRenderer.h"
#include "support/GameFixture.h"
#include "support/HiddenWindow.h"

namespace mimbelu {
namespace {

Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

struct Exposure {
  double mean = 0;       // average channel value, 0..255
  double burnt = 0;      // share of pixels white in every channel
};

Exposure Measure(const Texture& t) {
  Exposure e;
  long n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x, ++n) {
      const uint8_t* p = &t.pixels()[(size_t(y) * t.width() + x) * 4];
      e.mean += (p[0] + p[1] + p[2]) / 3.0;
      if (p[0] >= 250 && p[1] >= 250 && p[2] >= 250) e.burnt += 1;
    }
  e.mean /= double(n);
  e.burnt /= double(n);
  return e;
}

TEST(RoomLightTest, LitRoomIsBrightWithoutBurningOutAndTheDarkRoomIsDarker) {
  GameFixture g("light");
  Window window;
  if (!OpenHiddenWindow(window, 683, 384)) GTEST_SKIP() << "no display";
  ASSERT_TRUE(g.Boot());
  auto& r = StartRendering(window, g.scene(), false);
  // The room's light is measured without the interface (the name panel of a first start) over it.
  if (GameObject* hud = g.scene().Find("Main/Interfaz")) hud->SetActive(false);
  GameObject* luz = g.scene().FindWithTag("Luz");
  ASSERT_TRUE(luz);
  Exposure lit, dark;
  for (int on : {1, 0}) {
    luz->GetComponent<Light>()->intensity = on ? 5.0f : 0.0f;
    RenderSettings::ambientIntensity = 1;
    RenderSettings::ambientSkyColor = on ? Rgb(77, 40, 40) : Rgb(62, 76, 116);
    RenderSettings::ambientEquatorColor = on ? Rgb(114, 58, 58) : Rgb(45, 87, 129);
    RenderSettings::ambientGroundColor = on ? Rgb(178, 79, 59) : Rgb(29, 37, 60);
    for (int i = 0; i < 3; ++i) g.scene().Frame(1.0f / 30);
    (on ? lit : dark) = Measure(*r.ReadScreen());
  }
  EXPECT_GT(lit.mean, 110);
  EXPECT_LT(lit.burnt, 0.03) << "the lit room is burnt out";
  EXPECT_LT(dark.mean, lit.mean * 0.6);
  g.Shutdown();  // before the window closes
}

}  // namespace
}  // namespace mimbelu
