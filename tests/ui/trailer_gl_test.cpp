// The built-in trailer advert in a window over the real game: it covers the whole window
// (interface included) with the room filmed by its own camera, a dark caption bar and the close
// button, and watching it to the end pays the advert's stars. With MIMBELU_DOCS_DIR set the
// picture mid-countdown is saved there as trailer.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/core/Scene.h"
#include "engine/platform/MainLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/TrailerAds.h"
#include "localization/LocalizationManager.h"
#include "services/AdsManager.h"
#include "support/GameFixture.h"
#include "support/HiddenWindow.h"
#include "support/Pictures.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

using mimbelu::testing::Changed;

// Share of the rows [y0, y1) (from the bottom) whose pixels are dark.
double DarkShare(const Texture& t, int y0, int y1) {
  long n = 0, dark = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < t.width(); ++x, ++n) {
      const size_t i = (static_cast<size_t>(y) * t.width() + x) * 4;
      dark += t.pixels()[i] + t.pixels()[i + 1] + t.pixels()[i + 2] < 200;
    }
  return n ? double(dark) / double(n) : 0;
}

// Distinct colours (16 levels a channel) in the middle of the picture: a filmed room has many.
size_t Colours(const Texture& t) {
  std::set<int> seen;
  for (int y = t.height() / 4; y < t.height() * 3 / 4; y += 2)
    for (int x = t.width() / 4; x < t.width() * 3 / 4; x += 2) {
      const size_t i = (static_cast<size_t>(y) * t.width() + x) * 4;
      seen.insert((t.pixels()[i] >> 4) << 8 | (t.pixels()[i + 1] >> 4) << 4 | (t.pixels()[i + 2] >> 4));
    }
  return seen.size();
}

TEST(TrailerGlTest, TheTrailerCoversTheWindowWithTheFilmedRoomAndPaysWhenWatchedToTheEnd) {
  GameFixture g("trailer_gl");
  Window window;
  if (!OpenHiddenWindow(window, 1366, 768)) GTEST_SKIP() << "no display";
  TrailerOptions o;
  o.seconds = 15;
  o.targets = {"targetcamara"};
  o.text = [](const std::string& key) { return LocalizationManager::GetText(key); };  // as the game does
  auto trailer = std::make_shared<TrailerAds>(o);
  Services::SetAds(trailer);
  ASSERT_TRUE(g.Boot());
  GLRenderer& r = StartRendering(window, g.scene(), false);
  const auto run = [&](double seconds) {
    for (double t = 0; t < seconds - 1e-6; t += 0.1) g.scene().Frame(0.1f);
  };
  run(1.5);
  const auto game = r.ReadScreen();
  ASSERT_TRUE(AdsManager::AnunciosDisponibles());

  Preferences::SetBool("anuncios_aprobados", true);
  const int stars = ControlVariables::instance->Estrellitas;
  AdsManager::instance->ShowRewardedAd();
  ASSERT_TRUE(trailer->Showing());
  run(6.5);
  const auto shot = r.ReadScreen();
  if (const char* docs = std::getenv("MIMBELU_DOCS_DIR"))
    ScreenCapture::SaveImage(*shot, std::filesystem::path(docs) / "trailer.png");
  EXPECT_TRUE(trailer->Showing());
  EXPECT_GT(Changed(*game, *shot), 0.4) << "the trailer covers the game and its interface";
  EXPECT_GT(DarkShare(*shot, 4, 30), 0.8) << "the caption bar along the bottom";
  EXPECT_GT(Colours(*shot), 40u) << "the middle shows the room, not a plain colour";

  run(9);
  EXPECT_FALSE(trailer->Showing());
  EXPECT_EQ(ControlVariables::instance->Estrellitas, stars + 20);
  const auto after = r.ReadScreen();
  EXPECT_LT(Changed(*game, *after), 0.5) << "the game is back once it ended";
  g.Shutdown();
  Services::SetAds(nullptr);
}

}  // namespace
}  // namespace mimbelu
