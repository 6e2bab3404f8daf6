// The built-in trailer advert without a window: its timing (length, countdown, shots), how it
// ends (the end reached, escape, the close button, nothing filmed, the scene gone), and that it
// is not ready while it plays or during its cool-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/RewardedAds.h"
#include "engine/ui/TrailerAds.h"

namespace mimbelu {
namespace {

// NaN needs its own row because it compares false with everything, so it cannot be expected to
// land on a bound the way 5 and 45 do. It falls back to 20, while a negative length is clamped up
// to 15 like any other short one.
TEST(TrailerClockTest, LengthIsKeptBetweenFifteenAndThirtySeconds) {
  const struct {
    float asked, kept;
  } cases[] = {{20, 20}, {5, 15}, {45, 30}, {std::numeric_limits<float>::quiet_NaN(), 20}, {-3, 15}};
  for (const auto& c : cases) EXPECT_EQ(TrailerClock(c.asked, 4).length(), c.kept) << c.asked;
}

// Four shots over 20 seconds last 5 each. After 6 seconds the clock is in shot 1, one fifth
// through it: (6 - 5) / 5 = 0.2. Seconds left are rounded up, so 19.5 still shows 20 and the
// display reaches 0 only at the end.
TEST(TrailerClockTest, CountsDownInWholeSecondsAndFinishesAtTheEnd) {
  TrailerClock clock(20, 4);
  EXPECT_EQ(clock.secondsLeft(), 20);
  EXPECT_EQ(clock.shot(), 0);
  clock.Tick(0.5f);
  EXPECT_EQ(clock.secondsLeft(), 20);
  clock.Tick(0.5f);
  EXPECT_EQ(clock.secondsLeft(), 19);
  clock.Tick(std::numeric_limits<float>::infinity());  // a broken frame time moves nothing
  clock.Tick(-5);
  EXPECT_FLOAT_EQ(clock.elapsed(), 1.0f);
  clock.Tick(5.0f);
  EXPECT_EQ(clock.shot(), 1);
  EXPECT_NEAR(clock.shotProgress(), 0.2f, 1e-4);
  EXPECT_FALSE(clock.outcome());
  // This brings the total to 19.9 seconds, just short of the end, and the next tick overshoots it
  // to 20.9.
  clock.Tick(13.9f);
  EXPECT_EQ(clock.shot(), 3);
  EXPECT_FALSE(clock.outcome());
  clock.Tick(1.0f);
  EXPECT_EQ(clock.outcome(), ShowResult::Finished);
  EXPECT_EQ(clock.secondsLeft(), 0);
  clock.Close();  // too late to skip
  EXPECT_EQ(clock.outcome(), ShowResult::Finished);
}

TEST(TrailerClockTest, ClosingEarlyIsASkipAndStaysOne) {
  TrailerClock clock(20, 4);
  clock.Tick(3);
  clock.Close();
  EXPECT_EQ(clock.outcome(), ShowResult::Skipped);
  // Thirty seconds would carry this clock past its end. The first outcome wins, so neither that
  // nor the later failure may replace the skip.
  clock.Tick(30);
  clock.Fail();
  EXPECT_EQ(clock.outcome(), ShowResult::Skipped);
}

// Two clocks run here: the trailer plays by the time passed to the scene's frames, while the
// cool-down reads the fake clock, which moves only when a test changes it.
class TrailerAdsTest : public ::testing::Test {
protected:
  void SetUp() override {
    Input::Reset();
    Screen::SetSize(1366, 768);
    scene = std::make_unique<Scene>();
    scene->MakeActive();
  }
  void TearDown() override {
    Input::Reset();
    // Destroying the scene can end a running trailer, whose callback pushes into the fixture's
    // results. Members are destroyed in reverse order, results before scene, so the scene has to
    // go here while the vector still exists.
    scene.reset();
  }
  std::shared_ptr<TrailerAds> Make(bool requireRendering = false) {
    TrailerOptions o;
    o.seconds = 15;
    o.coolDownSeconds = 5;
    o.requireRendering = requireRendering;
    o.now = [this] { return now; };
    return std::make_shared<TrailerAds>(o);
  }
  bool ShowOn(TrailerAds& ads) {
    return ads.Show("rewardedVideoZone", [this](ShowResult r) { results.push_back(r); });
  }
  // The small slack absorbs rounding in the repeated float additions, so that Run(1) makes ten
  // frames and not eleven. Input starts its new frame after each scene frame, so whatever a test
  // sets once this returns counts as new in the next one.
  void Run(float seconds, float step = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) {
      scene->Frame(step);
      Input::BeginFrame();
    }
  }

  std::unique_ptr<Scene> scene;
  double now = 100;
  std::vector<ShowResult> results;
};

TEST_F(TrailerAdsTest, PlaysToTheEndOnceAndIsNotReadyWhilePlayingNorDuringTheCoolDown) {
  auto ads = Make();
  ASSERT_TRUE(ads->IsReady("rewardedVideoZone"));
  ASSERT_TRUE(ShowOn(*ads));
  EXPECT_TRUE(ads->Showing());
  EXPECT_FALSE(ads->IsReady("rewardedVideoZone"));
  EXPECT_FALSE(ShowOn(*ads)) << "a second trailer cannot start over the first";
  EXPECT_NE(scene->Find("TrailerAnuncio"), nullptr);
  Run(14.5f);
  EXPECT_TRUE(results.empty()) << "still playing";
  Run(1.0f);
  ASSERT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
  EXPECT_FALSE(ads->Showing());
  scene->Frame(0.1f);
  EXPECT_EQ(scene->Find("TrailerAnuncio"), nullptr) << "the trailer's object and camera are gone";
  EXPECT_FALSE(ads->IsReady("rewardedVideoZone")) << "cool-down";
  now += 5.1;
  EXPECT_TRUE(ads->IsReady("rewardedVideoZone"));
  // Longer than a whole trailer, so a second report from the finished one would show up in the
  // results.
  Run(20);
  EXPECT_EQ(results.size(), 1u) << "one result per trailer";
}

TEST_F(TrailerAdsTest, EscapeAndTheCloseButtonSkipIt) {
  const struct {
    const char* how;
    std::function<void(TrailerAds&)> close;
  } cases[] = {
      {"escape", [](TrailerAds&) { Input::SetKey(Key::Escape, true); }},
      {"close button", [](TrailerAds&) {
         // Input counts the mouse from the bottom-left, so this point is 40 pixels in from the
         // right and 40 down from the top.
         Input::SetMousePosition({1366 - 40, 768 - 40});
         Input::SetMouseButton(0, true);
       }},
      {"the window's hook", [](TrailerAds& a) { a.Close(); }},
  };
  for (const auto& c : cases) {
    results.clear();
    now += 10;
    auto ads = Make();
    ASSERT_TRUE(ShowOn(*ads)) << c.how;
    Run(2);
    c.close(*ads);
    scene->Frame(0.1f);
    Input::Reset();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped}) << c.how;
    EXPECT_FALSE(ads->Showing()) << c.how;
  }
}

TEST_F(TrailerAdsTest, APointerElsewhereDoesNotCloseIt) {
  auto ads = Make();
  ASSERT_TRUE(ShowOn(*ads));
  // The exact centre of the 1366 x 768 screen, far from the close button.
  Input::SetMousePosition({683, 384});
  Input::SetMouseButton(0, true);
  scene->Frame(0.1f);
  Input::Reset();
  Run(1);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(ads->Showing());
}

TEST_F(TrailerAdsTest, TextsComeFromTheGamesLanguageWhenItHasThem) {
  TrailerOptions o;
  o.requireRendering = false;
  std::vector<std::string> asked;
  o.text = [&](const std::string& key) {
    asked.push_back(key);
    return std::string();  // nothing: the English caption stays
  };
  TrailerAds ads(o);
  ASSERT_TRUE(ShowOn(ads));
  Run(6);  // into the second shot
  const auto has = [&](const char* key) { return std::find(asked.begin(), asked.end(), key) != asked.end(); };
  EXPECT_TRUE(has("Trailer_countdown"));
  EXPECT_TRUE(has("Trailer_care"));
  EXPECT_FALSE(has("Trailer_test")) << "not in test mode";
  EXPECT_FALSE(has("")) << "the title shot has no key";
}

TEST_F(TrailerAdsTest, NothingFilmedIsAFailure) {
  auto ads = Make(/*requireRendering=*/true);  // no renderer here: the picture never gets drawn
  ASSERT_TRUE(ShowOn(*ads));
  Run(1);
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
  EXPECT_FALSE(ads->Showing());
}

TEST_F(TrailerAdsTest, TheSceneGoingAwayEndsItOnce) {
  auto ads = Make();
  ASSERT_TRUE(ShowOn(*ads));
  Run(1);
  // The ads object outlives the scene it was showing in, so it has to let go of it and report the
  // skip during this call.
  scene.reset();
  EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
  EXPECT_FALSE(ads->Showing());
  EXPECT_FALSE(ads->IsReady("rewardedVideoZone")) << "no scene to show one in";
}

}  // namespace
}  // namespace mimbelu
