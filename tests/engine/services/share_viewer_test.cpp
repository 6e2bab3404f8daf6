// The desktop share backend with a picture viewer of its own: a temporary desktop entry for
// JPEG pictures whose program writes its arguments to a file. The shared picture reaches the
// viewer as one argument, its full path, spaces and all, with no shell in between.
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
#include "engine/services/ShareDesktop.h"

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

class DesktopShareViewer : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "share_viewer_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    fs::create_directories(dir / "My Pictures");
    testing::InstallStandInApp(dir, "viewer", "Test viewer", "%f", {"image/jpeg"}, "shown", ":/usr/share");
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Shown() {
    return testing::StandInRecord(dir / "shown");
  }

  fs::path dir;
};

TEST_F(DesktopShareViewer, TheViewerGetsTheNewPictureAsOneArgument) {
  DesktopShare share(dir / "My Pictures", true);
  Log::Capture log;
  const std::string file = share.ShareJpeg(ShareIntent{}, {0xff, 0xd8, 0xff, 0xe0, 0, 0, 0xff, 0xd9});
  ASSERT_FALSE(file.empty()) << (log.Lines().empty() ? "" : log.Lines().back().text);
  EXPECT_EQ(Shown(), "1\n" + file + "\n");
}

}  // namespace
}  // namespace mimbelu
