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
    fs::create_directories(dir / "data" / "applications");
    fs::create_directories(dir / "config");
    const fs::path browser = dir / "browser";
    std::ofstream(browser) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (dir / "opened.tmp").string()
                           << "' && mv '" << (dir / "opened.tmp").string() << "' '" << (dir / "opened").string()
                           << "'\n";
    fs::permissions(browser, fs::perms::owner_all);
    std::ofstream(dir / "data" / "applications" / "mimbelutestbrowser.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" << browser.string()
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
    std::ofstream(dir / "config" / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/https=mimbelutestbrowser.desktop\n"
           "x-scheme-handler/http=mimbelutestbrowser.desktop\n";
    // Before any GIO call of this test program: GIO reads the desktop's folders once.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", (dir / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (dir / "config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }

  // What the browser was started with: its argument count, then each argument on a line.
  std::string Opened() {
    const fs::path file = dir / "opened";
    for (int i = 0; i < 100 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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
