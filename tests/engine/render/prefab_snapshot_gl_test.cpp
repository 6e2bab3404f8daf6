// The offscreen pass that photographs prefabs for the interface's icons, under a real GL
// context (run under xvfb-run): pictures of real item models, framed, on a clear background.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/PrefabSnapshot.h"
#include "engine/render/Texture.h"
#include "support/HiddenWindow.h"

namespace mimbelu {
namespace {

struct Coverage {
  int opaque = 0;
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

Coverage Measure(const Texture& t) {
  Coverage c;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      if (t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + 3] > 128) {
        ++c.opaque;
        c.minX = std::min(c.minX, x);
        c.maxX = std::max(c.maxX, x);
        c.minY = std::min(c.minY, y);
        c.maxY = std::max(c.maxY, y);
      }
  return c;
}

class PrefabSnapshotTest : public ::testing::Test {
protected:
  void SetUp() override {
    window = std::make_unique<Window>();
    if (!OpenHiddenWindow(*window, 320, 240)) GTEST_SKIP() << "no display";
    PrefabSnapshot::SetAvailable(true);
  }
  void TearDown() override {
    PrefabSnapshot::SetAvailable(false);
    window.reset();
  }
  std::unique_ptr<Window> window;
};

TEST_F(PrefabSnapshotTest, ItemModelsMakeFramedDistinctPicturesOnAClearBackground) {
  Scene game;
  game.MakeActive();
  PrefabSnapshot shots;
  std::set<std::vector<uint8_t>> pictures;
  for (const char* prefab : {"prefabs/items/biberon", "prefabs/items/platano", "prefabs/items/pelota",
                             "prefabs/items/patito", "prefabs/ropa/gorro_lana"}) {
    SCOPED_TRACE(prefab);
    std::string why;
    const auto t = shots.Render(prefab, {}, &why);
    ASSERT_NE(t, nullptr) << why;
    EXPECT_EQ(t->width(), 128);
    EXPECT_EQ(t->height(), 128);
    const Coverage c = Measure(*t);
    EXPECT_GT(c.opaque, 128 * 128 / 20) << "the model fills a fair part of the icon";
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f) << "corners stay clear";
    EXPECT_EQ(t->GetPixel(127, 127).a, 0.0f);
    // Framed: the model touches neither edge, and spans most of one axis.
    EXPECT_GT(c.minX, 0);
    EXPECT_GT(c.minY, 0);
    EXPECT_LT(c.maxX, 127);
    EXPECT_LT(c.maxY, 127);
    EXPECT_GT(std::max(c.maxX - c.minX, c.maxY - c.minY), 128 * 8 / 10);
    // Centred: the margins on either side of the longer axis are about equal.
    if (c.maxX - c.minX > c.maxY - c.minY) EXPECT_NEAR(c.minX, 127 - c.maxX, 4);
    else EXPECT_NEAR(c.minY, 127 - c.maxY, 4);
    EXPECT_TRUE(pictures.insert(t->pixels()).second) << "each model looks different";
  }
  // The game's lookups stay on the game's scene, which holds none of the snapshot's objects.
  EXPECT_EQ(Scene::Active(), &game);
  EXPECT_TRUE(game.AllObjects().empty());
}

TEST_F(PrefabSnapshotTest, ACameraSpotFramesTheViewAndMissingPiecesSayWhy) {
  PrefabSnapshot shots;
  std::string why;
  EXPECT_EQ(shots.Render("prefabs/items/no-such-item", {}, &why), nullptr);
  EXPECT_NE(why.find("no-such-item"), std::string::npos) << why;

  SnapshotView spot;
  spot.viewFrom = "nowhere";
  spot.requireViewFrom = true;
  EXPECT_EQ(shots.Render("prefabs/items/biberon", spot, &why), nullptr);
  EXPECT_NE(why.find("nowhere"), std::string::npos) << why;

  // A spot inside the model ("geometria" is the bottle's mesh child), looking along its
  // forward, sees the bottle from within: the picture differs from the framed one.
  spot.viewFrom = "geometria";
  spot.background = {0.2f, 0.3f, 0.4f, 1};
  spot.width = 160;
  spot.height = 90;
  const auto t = shots.Render("prefabs/items/biberon", spot, &why);
  ASSERT_NE(t, nullptr) << why;
  EXPECT_EQ(t->width(), 160);
  EXPECT_EQ(t->height(), 90);
  EXPECT_EQ(t->GetPixel(0, 0).a, 1.0f) << "an opaque background stays";
}

TEST(PrefabSnapshotUnavailableTest, WithoutAContextNothingIsDrawnAndTheReasonIsGiven) {
  ASSERT_FALSE(PrefabSnapshot::Available());
  PrefabSnapshot shots;
  std::string why;
  EXPECT_EQ(shots.Render("prefabs/items/biberon", {}, &why), nullptr);
  EXPECT_NE(why.find("no GL"), std::string::npos) << why;
}

}  // namespace
}  // namespace mimbelu
