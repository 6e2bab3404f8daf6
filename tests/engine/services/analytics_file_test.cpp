// The desktop analytics file is the player's: created private, never written through a link.
#include "engine/core/Log.h"
#include "engine/services/AnalyticsJsonLines.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace mimbelu {
namespace {
namespace fs = std::filesystem;
using mimbelu::testing::Slurp;

class AnalyticsFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs this writable string, which afterwards holds
    // the real directory name.
    std::string pattern = (fs::temp_directory_path() / "analytics_file_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(AnalyticsFileTest, CreatedReadableByThePlayerOnly) {
  // A permissive mask is set on purpose: a file requested with 0666 would come out as 0644, so
  // 0600 shows that the backend asks for private access itself. The old mask is restored before
  // the assertions, because one that fails returns early and the mask belongs to the whole
  // process.
  const mode_t umask = ::umask(022);
  {
    JsonLinesAnalytics analytics(dir_ / "analytics.jsonl");
    analytics.CustomEvent("Arranque", {{"Level", 1}});
    EXPECT_EQ(analytics.Written(), 1);
  }
  ::umask(umask);
  struct stat st{};
  ASSERT_EQ(::stat((dir_ / "analytics.jsonl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AnalyticsFileTest, ALinkInItsPlaceIsNotFollowed) {
  std::ofstream(dir_ / "elsewhere") << "not the game's\n";
  fs::create_symlink(dir_ / "elsewhere", dir_ / "analytics.jsonl");
  Log::Capture log;
  JsonLinesAnalytics analytics(dir_ / "analytics.jsonl");
  analytics.CustomEvent("Arranque", {{"Level", 1}});
  // The second event checks that each one is counted as dropped while the error is logged only
  // once.
  analytics.CustomEvent("Cierre", {{"Level", 1}});
  EXPECT_EQ(Slurp(dir_ / "elsewhere"), "not the game's\n");
  EXPECT_EQ(analytics.Dropped(), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("symbolic link"));
}

}  // namespace
}  // namespace mimbelu
