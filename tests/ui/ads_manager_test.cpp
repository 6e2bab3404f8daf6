// Rewarded adverts in the real main scene, through the scripted advert service: approving
// adverts once, the reward of each advert watched to the end, and the guards that keep one
// advert from paying twice.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/RewardedAdsDouble.h"
#include "engine/ui/Button.h"
#include "services/AdsManager.h"
#include "support/GameFixture.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

constexpr const char* kPanel = "PanelAprobacionAnuncios";

// Boots the game with a scripted advert service in place, so a test decides when an advert is
// ready and how it ends, then reads the stars paid. Each test starts with adverts not yet approved
// and calls Approve when the panel is not its subject.
class AdvertsInGame : public ::testing::Test {
protected:
  void SetUp() override {
    Screen::SetSize(1366, 768);
    // Set before Boot, because the manager starts the service while the scene comes up.
    Services::SetAds(ads);
    ads->SetReady(true);
    ASSERT_TRUE(g.Boot());
    g.scene().Run(1.0, 0.02f);
    manager = AdsManager::instance;
    ASSERT_NE(manager, nullptr) << "the interface brings its advert manager";
    ASSERT_NE(ControlVariables::instance, nullptr);
    panel = manager->PanelAprobacion.Get();
    ASSERT_NE(panel, nullptr) << "the layout names the approval panel";
  }
  void TearDown() override {
    // The scene goes before the service it uses. The last test has already shut the game down, so
    // this can be a second Shutdown.
    g.Shutdown();
    Services::SetAds(nullptr);
  }
  int Stars() const { return ControlVariables::instance->Estrellitas.Get(); }
  // Presses a button of the interface, by its path under the interface's root.
  void Click(const std::string& path) {
    // A failed ASSERT here leaves only this helper; the test goes on with its next line.
    Transform* t = manager->transform().Find(path);
    ASSERT_NE(t, nullptr) << path;
    Button* b = t->gameObject().GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Press();
    g.scene().Frame(0.02f);
  }
  // Writes the preference that the panel's accept button sets, so requests go straight to the
  // advert.
  void Approve() {
    Preferences::SetBool("anuncios_aprobados", true);
  }

  // Shared with Services and kept here, so a test can still end an advert after the game has
  // closed. Declared before the game, it is destroyed after it.
  std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
  GameFixture g{"adverts_in_game"};
  AdsManager* manager = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(AdvertsInGame, TheManagerStartsTheServiceWithTheGamesIdentifier) {
  EXPECT_EQ(ads->gameId(), "mimbelu-desktop");
  EXPECT_FALSE(ads->testMode());
  EXPECT_GE(ads->initializations(), 1);
  EXPECT_TRUE(AdsManager::AnunciosDisponibles());
  // Availability is asked of the service each time, so it drops at once without a frame in
  // between.
  ads->SetReady(false);
  EXPECT_FALSE(AdsManager::AnunciosDisponibles());
}

TEST_F(AdvertsInGame, TheFirstRequestAsksForApprovalAndAcceptingShowsTheAdvertAtOnce) {
  ASSERT_FALSE(Preferences::HasKey("anuncios_aprobados"));
  Click("BotonAnunciosInterfaz");
  EXPECT_TRUE(panel->activeSelf()) << "the approval panel is open";
  EXPECT_TRUE(ads->Shown().empty()) << "no advert before approval";

  Click(std::string(kPanel) + "/Cartel/BotonAhoraNo");
  EXPECT_FALSE(panel->activeSelf()) << "not now hides the panel";
  EXPECT_TRUE(ads->Shown().empty());
  // Not now leaves the key absent instead of storing false, and the next request opens the panel
  // again.
  EXPECT_FALSE(Preferences::HasKey("anuncios_aprobados"));

  Click("BotonAnunciosInterfaz");
  ASSERT_TRUE(panel->activeSelf());
  Click(std::string(kPanel) + "/Cartel/BotonAprobar");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(Preferences::GetBool("anuncios_aprobados"));
  ASSERT_EQ(ads->Shown().size(), 1u) << "accepting shows the advert at once";
  EXPECT_EQ(ads->Shown()[0], "rewardedVideoZone");
  // The first advert has to end here: a request made while one is showing is ignored, and the
  // count below would stay at 1.
  ASSERT_TRUE(ads->End(ShowResult::Finished));

  // Later requests, from either advert button, show the advert directly.
  g.scene().Run(0.1, 0.02f);  // the interface shows the advert buttons again
  Click("RightBar/BotonAnunciosTienda");
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(ads->Shown().size(), 2u);
}

// The second advert pays one star more than the first, 20 + 21 = 41 in all. Each pass reads its
// own starting stars, so a wrong reward shows up by itself and not just in the total.
TEST_F(AdvertsInGame, TwoFinishedAdvertsPayTwentyThenTwentyOne) {
  Approve();
  const int before = Stars();
  const int seen = ControlVariables::instance->anunciosVistos;
  for (int reward : {20, 21}) {
    const int start = Stars();
    // A new capture for each pass, so the first advert's message cannot satisfy the second check.
    Log::Capture log;
    manager->ShowRewardedAd();
    ASSERT_TRUE(ads->End(ShowResult::Finished));
    EXPECT_EQ(Stars(), start + reward);
    EXPECT_TRUE(log.Contains("The ad was successfully shown."));
  }
  EXPECT_EQ(Stars(), before + 41);
  EXPECT_EQ(ControlVariables::instance->anunciosVistos, seen + 2);
  // The count is stored as well as held in the field, and the two must agree.
  EXPECT_EQ(Preferences::GetInt("anunciosVistos"), seen + 2);
}

TEST_F(AdvertsInGame, SkippedAndFailedAdvertsPayNothing) {
  Approve();
  const struct {
    ShowResult result;
    const char* line;
    LogLevel level;
  } cases[] = {
      {ShowResult::Skipped, "The ad was skipped before reaching the end.", LogLevel::Message},
      {ShowResult::Failed, "The ad failed to be shown.", LogLevel::Error},
  };
  for (const auto& c : cases) {
    const int stars = Stars();
    const int seen = ControlVariables::instance->anunciosVistos;
    Log::Capture log;
    manager->ShowRewardedAd();
    ASSERT_TRUE(ads->End(c.result));
    EXPECT_EQ(Stars(), stars) << ShowResultName(c.result);
    EXPECT_EQ(ControlVariables::instance->anunciosVistos, seen);
    bool found = false;
    // Text and level have to match on the same line: a skipped advert is an ordinary message, a
    // failed one an error.
    for (const LogLine& l : log.Lines()) found = found || (l.text == c.line && l.level == c.level);
    EXPECT_TRUE(found) << c.line;
  }
}

// Covers both ways to be paid twice: a second request while the advert shows, and a second result
// after it has ended. The manager pays only for a result it is waiting for.
TEST_F(AdvertsInGame, OneAdvertPaysAtMostOnce) {
  Approve();
  const int stars = Stars();
  manager->ShowRewardedAd();
  EXPECT_FALSE(AdsManager::AnunciosDisponibles()) << "no advert is ready while one is showing";
  manager->ShowRewardedAd();  // a second tap while it shows
  EXPECT_EQ(ads->Shown().size(), 1u);
  ASSERT_TRUE(ads->End(ShowResult::Finished));
  EXPECT_EQ(Stars(), stars + 20);
  // A late or repeated result for the same advert pays nothing more.
  Log::Capture log;
  // Calls the handler directly, as a service reporting the same advert twice would. The wait ended
  // with the first result, so this one is only logged.
  manager->HandleShowResult(ShowResult::Finished);
  EXPECT_EQ(Stars(), stars + 20);
  EXPECT_TRUE(log.Contains("no advert of ours showing"));
  // The ignored result must not leave the manager stuck: the next advert can still be requested.
  EXPECT_TRUE(AdsManager::AnunciosDisponibles());
}

TEST_F(AdvertsInGame, AnAdvertNotReadyDoesNothing) {
  Approve();
  ads->SetReady(false);
  manager->ShowRewardedAd();
  EXPECT_TRUE(ads->Shown().empty());
  // Without an advert no result would come to end the wait, so it must not begin.
  EXPECT_FALSE(manager->esperandoResultado());
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AdvertsInGame, ASecondManagerIsNotRecordedAndSendsItsRequestsToTheFirst) {
  Approve();
  GameObject& extra = g.scene().CreateObject("OtroAdsManager");
  auto* second = extra.AddComponent<AdsManager>();
  const int inits = ads->initializations();
  // The added component gets its start in this frame, hence the count of starts taken just before
  // it.
  g.scene().Frame(0.02f);
  EXPECT_EQ(ads->initializations(), inits + 1) << "it starts the service again";
  EXPECT_EQ(AdsManager::instance, manager);
  EXPECT_TRUE(second->AnunciosDisponiblesNoStatic());
  second->ShowRewardedAd();
  ASSERT_EQ(ads->Shown().size(), 1u);
  // The wait is held by the recorded manager, not by the one asked, so the result is paid once, by
  // the first.
  EXPECT_TRUE(manager->esperandoResultado()) << "the first manager shows it and waits for it";
  const int stars = Stars();
  ASSERT_TRUE(ads->End(ShowResult::Finished));
  EXPECT_EQ(Stars(), stars + 20);
}

// Closes the game in the middle of an advert. From the Shutdown on, `manager` points to a
// destroyed component, so only static members are read.
TEST_F(AdvertsInGame, TheRecordedManagerIsForgottenWithItsSceneAndAResultAfterwardsIsHarmless) {
  Approve();
  manager->ShowRewardedAd();
  ASSERT_TRUE(ads->Showing());
  g.Shutdown();
  EXPECT_EQ(AdsManager::instance, nullptr);
  EXPECT_FALSE(AdsManager::created);
  EXPECT_FALSE(AdsManager::AnunciosDisponibles());
  // True says that the service still had an advert to end; its result must not reach the destroyed
  // manager.
  EXPECT_TRUE(ads->End(ShowResult::Finished)) << "the advert ends after the game closed: nothing to pay";
}

}  // namespace
}  // namespace mimbelu
