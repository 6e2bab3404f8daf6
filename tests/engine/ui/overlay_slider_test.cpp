// The overlay's bare vertical slider, fed from Input as in headless runs: its strip, its ends and
// the change it reports.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ImGuiOverlay.h"
#include "engine/ui/OverlaySlider.h"

namespace mimbelu::testing {
namespace {

class OverlaySliderTest : public UiFixture {
protected:
  void SetUp() override {
    UiFixture::SetUp();
    // A strip 20 px wide, 100 px below the top, 400 px tall, from -5 (foot) to 5 (head).
    ImGuiOverlay::Add(nullptr, [this] {
      if (OverlayVerticalSlider("##prueba", {600, 100}, {20, 400}, value, -5.0f, 5.0f)) ++changes;
    });
  }
  // Frames with the mouse at a point given from the top-left, as ImGui counts.
  void Mouse(glm::vec2 topLeft, bool held, int n = 2) {
    for (int i = 0; i < n; ++i) {
      Input::BeginFrame();
      Input::SetMousePosition({topLeft.x, 768 - topLeft.y});
      Input::SetMouseButton(0, held);
      scene->Frame(1.0f / 60.0f);
    }
  }
  float value = 0.0f;
  int changes = 0;
};

TEST_F(OverlaySliderTest, TheHeadOfTheStripIsTheTopValueAndItsFootTheBottomOne) {
  Mouse({610, 300}, false);
  EXPECT_EQ(changes, 0) << "hovering changes nothing";
  Mouse({610, 102}, true);
  EXPECT_NEAR(value, 5.0f, 0.1f);
  EXPECT_GT(changes, 0);
  Mouse({610, 700}, true);  // dragged past the foot
  EXPECT_FLOAT_EQ(value, -5.0f);
  Mouse({610, 300}, true);  // and back to the middle
  EXPECT_NEAR(value, 0.0f, 0.1f);
  Mouse({610, 300}, false);
  const int before = changes;
  Mouse({560, 120}, true);  // a press beside the strip
  Mouse({560, 480}, true);
  EXPECT_NEAR(value, 0.0f, 0.1f);
  EXPECT_EQ(changes, before);
}

TEST_F(OverlaySliderTest, OutsideAnOverlayDrawerItDoesNothing) {
  float v = 1.0f;
  EXPECT_FALSE(OverlayVerticalSlider("##fuera", {0, 0}, {10, 10}, v, 0, 2)) << "no overlay frame is being built";
  EXPECT_EQ(v, 1.0f);
}

}  // namespace
}  // namespace mimbelu::testing
