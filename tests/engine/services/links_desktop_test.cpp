// The desktop links backend against a default browser of its own: a temporary desktop entry for
// http and https whose program writes its arguments to a file. The address reaches the program
// as one argument, untouched, with nothing in between that would read it as a command.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "support/StandInApp.h"
#include "engine/services/LinksDesktop.h"

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

class DesktopLinksHandler : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "links_desktop_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    testing::InstallStandInApp(dir, "browser", "Test browser", "%u", {"x-scheme-handler/http", "x-scheme-handler/https"},
                               "opened");
  }
  void TearDown() override { fs::remove_all(dir); }

  // What the browser was started with: its argument count, then each argument on a line.
  std::string Opened() {
    return testing::StandInRecord(dir / "opened");
  }

  fs::path dir;
};

TEST_F(DesktopLinksHandler, TheDefaultBrowserGetsTheAddressAsOneArgumentAndNoShellReadsIt) {
  const std::string url = "https://pilvo.com/?q=a;b=$(touch${IFS}" + (dir / "pwned").string() + ")&c=`id`|x";
  DesktopLinks desktop;
  Log::Capture log;
  ASSERT_TRUE(desktop.Open(url)) << (log.Lines().empty() ? "" : log.Lines().back().text);
  EXPECT_EQ(Opened(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

}  // namespace
}  // namespace mimbelu
