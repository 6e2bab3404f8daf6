// The advert service's front and its scripted double: shown only when ready, ended once.
#include <gtest/gtest.h>

#include <memory>

#include "engine/services/RewardedAds.h"
#include "engine/services/RewardedAdsDouble.h"

namespace mimbelu {
namespace {

// Checks that the scripted double accepts a show only when ready, is not ready again until End,
// and reports the result once. The second test swaps the process-wide service and gets a double
// back by passing null.
TEST(ScriptedAdsTest, ShowsOnlyWhenReadyAndEndsOnce) {
  ScriptedAds ads;
  int calls = 0;
  EXPECT_FALSE(ads.Show("rewardedVideoZone", [&](ShowResult) { ++calls; }));
  ads.SetReady(true);
  EXPECT_TRUE(ads.Show("rewardedVideoZone", [&](ShowResult) { ++calls; }));
  EXPECT_FALSE(ads.IsReady("rewardedVideoZone"));
  EXPECT_TRUE(ads.End(ShowResult::Finished));
  EXPECT_FALSE(ads.End(ShowResult::Finished));
  // Two Show calls and two End calls give one callback: the refused Show and the second End add
  // nothing.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ads.IsReady("rewardedVideoZone"));
}

TEST(RewardedAdsServiceTest, NullRestoresTheDouble) {
  auto mine = std::make_shared<ScriptedAds>();
  Services::SetAds(mine);
  EXPECT_EQ(Services::AdsPtr(), mine);
  Services::SetAds(nullptr);
  EXPECT_NE(Services::AdsPtr(), mine);
  EXPECT_NE(dynamic_cast<ScriptedAds*>(&Services::Ads()), nullptr);
  EXPECT_STREQ(ShowResultName(ShowResult::Skipped), "Skipped");
}

}  // namespace
}  // namespace mimbelu
