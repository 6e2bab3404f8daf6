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
    fs::create_directories(dir / "data" / "applications");
    fs::create_directories(dir / "config");
    fs::create_directories(dir / "My Pictures");
    const fs::path viewer = dir / "viewer";
    std::ofstream(viewer) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (dir / "shown.tmp").string()
                          << "' && mv '" << (dir / "shown.tmp").string() << "' '" << (dir / "shown").string()
                          << "'\n";
    fs::permissions(viewer, fs::perms::owner_all);
    std::ofstream(dir / "data" / "applications" / "mimbelutestviewer.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test viewer\nExec=" << viewer.string()
        << " %f\nMimeType=image/jpeg;\n";
    std::ofstream(dir / "config" / "mimeapps.list") << "[Default Applications]\nimage/jpeg=mimbelutestviewer.desktop\n";
    // Before any GIO call of this test program: GIO reads the desktop's folders once. The
    // system's folder stays listed for its file-type database.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", ((dir / "data").string() + ":/usr/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (dir / "config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Shown() {
    const fs::path file = dir / "shown";
    for (int i = 0; i < 100 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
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
