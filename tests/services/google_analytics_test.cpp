// The web analytics reporter in a scene of its own: the screen hit it makes (every value
// escaped, the installation's own identifier), no hit without a host, one reporter per scene,
// and the class-wide instances of the reporter and the shop gone with their scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/ShopManager.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/WebHitRecorder.h"
#include "services/GoogleAnalytics.h"
#include "support/Files.h"

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

// Gives each test its own data directory, a recorder in place of real posting, and known settings.
// The recorder, the settings and the data path are set through static calls, so TearDown empties
// them before it deletes the directory; a later test would otherwise start from this one's values.
class GoogleAnalyticsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a mutable string, and pattern
    // holds the real directory name afterwards.
    std::string pattern = (fs::temp_directory_path() / "google_analytics_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    Application::SetPersistentDataPath(dir);
    Preferences::ResetInMemory();
    Screen::SetSize(1366, 768);
    hits = std::make_shared<RecordingWebHits>();
    Services::SetWebHits(hits);
    // The space and the é are there to make escaping visible: é is two bytes in UTF-8, so "bebé"
    // must come out as beb%C3%A9.
    Services::SetWebAnalyticsSettings({"stats.example.com", "UA-1-2", "com.pilvo.Mimbelu", "Mimbelu bebé", "1.0 beta"});
  }
  void TearDown() override {
    Services::SetWebHits(nullptr);
    Services::SetWebAnalyticsSettings({});
    Application::SetPersistentDataPath({});
    fs::remove_all(dir);
  }
  static GoogleAnalytics* Reporter(Scene& scene, const std::string& name = "GoogleAnalytics") {
    return scene.CreateObject(name).AddComponent<GoogleAnalytics>();
  }

  fs::path dir;
  std::shared_ptr<RecordingWebHits> hits;
};

TEST_F(GoogleAnalyticsTest, AScreenHitCarriesEveryValueEscapedInItsOrder) {
  Scene scene;
  GoogleAnalytics* ga = Reporter(scene);
  scene.Frame(0.02f);
  ga->LogScreen("Tienda & juegos = 100%");
  ASSERT_EQ(hits->Posted().size(), 1u);
  const std::string cid = testing::Slurp(dir / "client-id").substr(0, 36);
  EXPECT_EQ(ga->clientID, cid);
  // The whole address is compared, so a parameter moved, added or dropped fails too. In the screen
  // name & becomes %26, = becomes %3D and % becomes %25, which keeps it one value of cd instead of
  // splitting the query.
  EXPECT_EQ(hits->Posted()[0],
            "https://stats.example.com/collect?v=1&ul=en-us&t=appview&sr=1366x768&an=Mimbelu%20beb%C3%A9"
            "&a=448166238&tid=UA-1-2&aid=com.pilvo.Mimbelu&cid=" + cid +
                "&_u=.sB&av=1.0%20beta&_v=ma1b3&cd=Tienda%20%26%20juegos%20%3D%20100%25&qt=2500&z=185");
  // Values set in the scene win over the settings.
  ga->appName = "Otro&nombre";
  // The name is changed after a hit has already gone out, so this also shows that the field is
  // read again for the next one.
  ga->LogScreen("x");
  EXPECT_NE(hits->Posted().back().find("&an=Otro%26nombre&"), std::string::npos) << hits->Posted().back();
}

TEST_F(GoogleAnalyticsTest, TheIdentifierIsTheInstallationsAcrossStarts) {
  std::string first, second;
  {
    Scene scene;
    GoogleAnalytics* ga = Reporter(scene);
    scene.Frame(0.02f);
    first = ga->clientID;
  }
  {
    Scene scene;
    GoogleAnalytics* ga = Reporter(scene);
    scene.Frame(0.02f);
    second = ga->clientID;
  }
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(first, second);
}

TEST_F(GoogleAnalyticsTest, NoHostNoHit) {
  // An empty host, one with a path and query, and one with a space are all refused: the setting
  // must be a bare host name.
  for (const char* host : {"", "evil.com/path?", "a b"}) {
    Services::SetWebAnalyticsSettings({host, "UA-1-2", "b", "n", "v"});
    Scene scene;
    GoogleAnalytics* ga = Reporter(scene);
    scene.Frame(0.02f);
    Log::Capture log;
    ga->LogScreen("Inicio");
    ga->LogScreen("Inicio");
    EXPECT_TRUE(hits->Posted().empty()) << host;
    EXPECT_EQ(log.Lines().size(), 1u) << host;  // said once, not for every screen
  }
}

TEST_F(GoogleAnalyticsTest, ASecondReporterRemovesItselfAndTheFirstKeepsReporting) {
  Scene scene;
  GoogleAnalytics* first = Reporter(scene, "first");
  scene.Frame(0.02f);
  GameObject& later = scene.CreateObject("second");
  later.AddComponent<GoogleAnalytics>();
  EXPECT_EQ(GoogleAnalytics::instance, first);
  // instance already points at the first reporter before this frame, but the second object is only
  // looked for after two frames, which leaves time for its removal to take effect.
  scene.Frame(0.02f);
  scene.Frame(0.02f);
  EXPECT_EQ(scene.Find("second"), nullptr);
  EXPECT_EQ(GoogleAnalytics::instance, first);
  first->LogScreen("Inicio");
  EXPECT_EQ(hits->Posted().size(), 1u);
}

// Both reporters are attached before AwakeTree wakes the tree in one pass. The test does not fix
// which one survives, only that one is left and that a screen logged through instance gives a
// single hit.
TEST_F(GoogleAnalyticsTest, TwoReportersBuiltTogetherLeaveOne) {
  Scene scene;
  GameObject& root = scene.CreateObject("root");
  GameObject& a = scene.CreateObject("a", &root.transform());
  GameObject& b = scene.CreateObject("b", &root.transform());
  a.AddComponentDeferred(std::make_unique<GoogleAnalytics>());
  b.AddComponentDeferred(std::make_unique<GoogleAnalytics>());
  scene.AwakeTree(root);
  scene.Frame(0.02f);
  scene.Frame(0.02f);
  ASSERT_NE(GoogleAnalytics::instance, nullptr);
  EXPECT_EQ(scene.FindObjectsOfType<GoogleAnalytics>(true).size(), 1u);
  GoogleAnalytics::instance->LogScreen("Inicio");
  EXPECT_EQ(hits->Posted().size(), 1u);
}

// The closing brace of the inner block destroys the scene. instance and created are static and
// outlive it, so they have to be reset along with their component, or the next scene would find
// stale values.
TEST_F(GoogleAnalyticsTest, TheInstancesGoWithTheirScene) {
  {
    Scene scene;
    Reporter(scene);
    scene.CreateObject("ShopManager").AddComponent<ShopManager>();
    scene.Frame(0.02f);
    ASSERT_NE(GoogleAnalytics::instance, nullptr);
    ASSERT_NE(ShopManager::instance, nullptr);
  }
  EXPECT_EQ(GoogleAnalytics::instance, nullptr);
  EXPECT_FALSE(GoogleAnalytics::created);
  EXPECT_EQ(ShopManager::instance, nullptr);
  EXPECT_FALSE(ShopManager::created);
  // The next scene's reporter and shop are the ones the fronts use.
  Scene next;
  GoogleAnalytics* ga = Reporter(next);
  auto* shop = next.CreateObject("ShopManager").AddComponent<ShopManager>();
  next.Frame(0.02f);
  EXPECT_EQ(GoogleAnalytics::instance, ga);
  EXPECT_EQ(ShopManager::instance, shop);
}

}  // namespace
}  // namespace mimbelu
