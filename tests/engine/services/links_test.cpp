// The links service: only plain http(s) addresses reach a backend; named targets come from the
// platform's settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/Links.h"
#include "engine/services/LinksDesktop.h"
#include "engine/services/LinksRecorder.h"

namespace mimbelu {
namespace {

// Checks which addresses count as web links and that the links service hands only those to its
// backend. The fixture puts a recorder behind the Services functions, so a test reads back what
// would have been opened, while a log capture counts the refusals. The current backend and the
// target table are process-wide, so TearDown resets both before another test runs. The desktop
// backend is also called directly, because it refuses bad addresses on its own.
class LinksTest : public ::testing::Test {
protected:
  void SetUp() override { Services::SetLinks(recorder); }
  void TearDown() override {
    Services::SetLinks(nullptr);
    Services::SetLinkTargets({});
  }
  std::shared_ptr<RecordingLinks> recorder = std::make_shared<RecordingLinks>();
};

TEST(IsWebLink, AcceptsOnlyPlainHttpAndHttpsAddresses) {
  // Upper case in the scheme is accepted, but a host must follow the two slashes: a path or a
  // query straight after them is refused.
  const struct {
    const char* url;
    bool web;
  } cases[] = {
      {"https://www.pilvo.com/", true},
      {"http://pilvo.com", true},
      {"HTTPS://Pilvo.com/juegos?id=3#top", true},
      {"https://user@pilvo.com/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=com.pilvo.mimbelu", false},
      {"ftp://pilvo.com/", false},
      {"https:pilvo.com", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://?q=1", false},
      {"https://pilvo.com/a b", false},
      {"https://pilvo.com/\n--new-window", false},
      {"https://pilvo.com\\@evil.com", false},
      {" https://pilvo.com/", false},
      {"-https://pilvo.com/", false},
      {"xdg-open https://pilvo.com/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebLink(c.url), c.web) << c.url;
}

TEST_F(LinksTest, ARefusedAddressNeverReachesTheBackendAndSaysWhy) {
  Log::Capture log;
  EXPECT_FALSE(Services::OpenLink("file:///home/player/.ssh/id_rsa"));
  EXPECT_FALSE(Services::OpenLink("https://pilvo.com/$(reboot) x"));
  EXPECT_TRUE(recorder->Opened().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("is not an http or https address"));

  // The same recorder takes a good address now, so the empty list above comes from the refusals
  // and not from a recorder that was never connected.
  EXPECT_TRUE(Services::OpenLink("https://pilvo.com/"));
  EXPECT_EQ(recorder->Opened(), std::vector<std::string>{"https://pilvo.com/"});
}

TEST_F(LinksTest, TargetsOpenTheirAddressAndAMissingOrBadOneOpensNothing) {
  // One good address, one with another scheme and one empty; with the unlisted name below that
  // makes three failures, hence three warnings.
  Services::SetLinkTargets({{"pilvo", "https://pilvo.com/"}, {"rate", "market://details?id=x"}, {"vacio", ""}});
  Log::Capture log;
  EXPECT_TRUE(Services::OpenLinkTarget("pilvo"));
  EXPECT_FALSE(Services::OpenLinkTarget("rate"));    // refused: not a web address
  EXPECT_FALSE(Services::OpenLinkTarget("vacio"));   // no address
  EXPECT_FALSE(Services::OpenLinkTarget("juegos"));  // not in the settings
  EXPECT_EQ(recorder->Opened(), std::vector<std::string>{"https://pilvo.com/"});
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

// Called directly, the desktop backend checks again: nothing but a web address reaches GIO.
TEST(DesktopLinks, RefusesWhatIsNotAWebAddressWithoutStartingAnything) {
  Log::Capture log;
  DesktopLinks desktop;
  for (const char* url : {"file:///etc/passwd", "sh -c reboot", "https://a b", ""}) EXPECT_FALSE(desktop.Open(url)) << url;
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_TRUE(log.Contains("only http and https"));
}

TEST_F(LinksTest, ResettingTheServiceGivesAFreshRecorder) {
  Services::OpenLink("https://pilvo.com/");
  Services::SetLinks(nullptr);
  // The old recorder has just stored an address, so an empty list proves this is another object.
  const auto fresh = std::dynamic_pointer_cast<RecordingLinks>(Services::LinksPtr());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->Opened().empty());
}

}  // namespace
}  // namespace mimbelu
