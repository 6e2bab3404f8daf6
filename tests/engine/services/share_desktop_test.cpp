// The desktop share backend: where the player's pictures folder is, and that a shared picture
// is always a new file there (never over an earlier picture, never through a link).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/services/ShareDesktop.h"
#include "engine/services/ShareRecorder.h"
#include "support/Files.h"

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

// Sets an environment variable for the scope of a test; unsets or restores it afterwards.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

private:
  const char* name_;
  std::optional<std::string> old_;
};

class ShareDesktopTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "share_desktop_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  const std::vector<uint8_t> jpeg{0xff, 0xd8, 0xff, 0xe0, 1, 2, 3, 0xff, 0xd9};
};

TEST_F(ShareDesktopTest, PicturesFolderFollowsTheDesktopsSettings) {
  fs::create_directories(dir / "home" / "Pictures");
  fs::create_directories(dir / "home" / "Bilder");
  fs::create_directories(dir / "env");
  fs::create_directories(dir / "home" / ".config");
  const fs::path data = dir / "data";
  ScopedEnv home("HOME", (dir / "home").string());
  ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
  {
    ScopedEnv pictures("XDG_PICTURES_DIR", (dir / "env").string());
    EXPECT_EQ(PicturesDir(data), dir / "env");
  }
  ScopedEnv pictures("XDG_PICTURES_DIR", std::nullopt);
  EXPECT_EQ(PicturesDir(data), dir / "home" / "Pictures");  // no user-dirs file yet
  std::ofstream(dir / "home" / ".config" / "user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  EXPECT_EQ(PicturesDir(data), dir / "home" / "Bilder");
  // A folder named there that does not exist, or a line that would need a shell, is passed over.
  std::ofstream(dir / "home" / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$(touch owned)\"\n";
  EXPECT_EQ(PicturesDir(data), dir / "home" / "Pictures");
  fs::remove(dir / "home" / "Pictures");
  EXPECT_EQ(PicturesDir(data), data);
}

TEST_F(ShareDesktopTest, UniqueFilesNeverReplaceOrFollowWhatIsThere) {
  std::ofstream(dir / "pic.jpg") << "earlier";
  fs::create_symlink(dir / "elsewhere", dir / "pic (2).jpg");
  fs::path made;
  const int fd = CreateUniqueFile(dir, "pic", ".jpg", made);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(made, dir / "pic (3).jpg");
  EXPECT_EQ(testing::Slurp(dir / "pic.jpg"), "earlier");
  EXPECT_FALSE(fs::exists(dir / "elsewhere"));
  EXPECT_EQ(CreateUniqueFile(dir / "missing", "pic", ".jpg", made), -1);
}

TEST_F(ShareDesktopTest, EachShareIsANewPictureWithItsBytes) {
  DesktopShare share(dir / "Pictures", false);  // the runner's own folder: made when needed
  const std::string first = share.ShareJpeg(ShareIntent{}, jpeg);
  const std::string second = share.ShareJpeg(ShareIntent{}, jpeg);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);  // the same second: the second picture gets a name of its own
  EXPECT_EQ(fs::path(first).parent_path(), dir / "Pictures");
  EXPECT_EQ(fs::path(first).extension(), ".jpg");
  EXPECT_EQ(fs::path(first).filename().string().rfind("Mimbelu ", 0), 0u) << first;
  const std::string bytes = testing::Slurp(first);
  EXPECT_EQ(bytes, std::string(jpeg.begin(), jpeg.end()));
  EXPECT_EQ(share.Written().size(), 2u);
}

TEST_F(ShareDesktopTest, NothingToShareOrAnotherKindOfPictureWritesNothing) {
  DesktopShare share(dir, false);
  EXPECT_EQ(share.ShareJpeg(ShareIntent{}, {}), "");
  ShareIntent png;
  png.mimeType = "image/png";
  EXPECT_EQ(share.ShareJpeg(png, jpeg), "");
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST(ShareRecorderTest, KeepsTheIntentAPhoneNeeds) {
  RecordingShare rec;
  EXPECT_EQ(rec.ShareJpeg(ShareIntent{}, {1, 2, 3}), "shared-1.jpg");
  ASSERT_EQ(rec.Shared().size(), 1u);
  const ShareIntent& i = rec.Shared()[0].intent;
  EXPECT_EQ(i.action, "android.intent.action.SEND");
  EXPECT_EQ(i.extra, "android.intent.extra.STREAM");
  EXPECT_EQ(i.mimeType, "image/jpeg");
  EXPECT_EQ(i.chooserTitle, "Mimbelu");
  EXPECT_EQ(rec.Shared()[0].bytes, 3u);
}

}  // namespace
}  // namespace mimbelu
