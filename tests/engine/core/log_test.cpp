// The debug log's file (private, never through a link, capped with one older file kept) and
// what reaches stderr when the log is quiet.
#include "engine/core/Log.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

using mimbelu::testing::Slurp;

// Points the process-wide Log at a file in a scratch directory and checks what lands in that file,
// in its rotated copy and on stderr. SetUp only chooses the path, so each test opens the log
// itself after arranging what is already there. TearDown closes the log before deleting the
// directory. Tests that change the quiet flag or the stderr level must put them back, because
// those settings outlast the test.
class LogFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side from sharing a directory.
    dir = fs::temp_directory_path() / ("mimbelu_log_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    log = dir / "mimbelu.log";
  }
  void TearDown() override {
    Log::SetFile({});
    fs::remove_all(dir);
  }
  fs::path dir, log;
};

// Runs `body` with stderr sent to a file, and returns what it printed there.
std::string StderrOf(const fs::path& file, const std::function<void()>& body) {
  // Text buffered earlier must go to the real stderr, not into the captured file. The second
  // flush, after the body, does the reverse: it pushes the body's text out before the descriptor
  // is switched back.
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(fd, 2);
  ::close(fd);
  body();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  return Slurp(file);
}

// Uses lstat, so a link is reported as itself and not as its target. Returns 0 when there is
// nothing at the path.
mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST_F(LogFileTest, OpensPrivatelyAndNeverThroughALink) {
  const fs::path target = dir / "elsewhere.txt";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool opens;
  };
  const Case cases[] = {
      {"new file", [] {}, true},
      {"older file readable by others", [&] { std::ofstream(log) << "old line\n"; fs::permissions(log, fs::perms(0644)); }, true},
      {"link to another file", [&] { std::ofstream(target) << "keep\n"; fs::create_symlink(target, log); }, false},
      {"dangling link", [&] { fs::create_symlink(dir / "nothing", log); }, false},
      {"directory", [&] { fs::create_directory(log); }, false},
      {"fifo", [&] { ::mkfifo(log.c_str(), 0600); }, false},
  };
  // With no mask, the 0600 checked below has to come from the log itself; a mask of 077 would give
  // that result to a file created with wider permissions.
  const mode_t oldMask = ::umask(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes a link left by the previous case without following it, so the target needs its own
    // removal.
    fs::remove_all(log);
    fs::remove(target);
    c.prepare();
    bool opened = false;
    const std::string err = StderrOf(dir / "stderr.txt", [&] { opened = Log::SetFile(log); });
    EXPECT_EQ(opened, c.opens);
    if (c.opens) {
      Log::Message("hola");
      Log::SetFile({});
      EXPECT_EQ(ModeOf(log), 0600u);
      EXPECT_NE(Slurp(log).find("hola\n"), std::string::npos);
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(log.string()), std::string::npos) << err;
      EXPECT_EQ(Log::FilePath(), fs::path());
      Log::Message("hola");  // goes nowhere but stderr, and does not crash
      // Only the case linking to an existing file creates the target; its unchanged text shows
      // that nothing was written through the link.
      if (fs::exists(target)) {
        EXPECT_EQ(Slurp(target), "keep\n");
      }
      EXPECT_FALSE(fs::exists(dir / "nothing"));
    }
  }
  ::umask(oldMask);
}

TEST_F(LogFileTest, AFullFileBecomesTheOldOneAndOnlyOneIsKept) {
  Log::SetQuiet(true);
  ASSERT_TRUE(Log::SetFile(log, 100));
  EXPECT_EQ(Log::FilePath(), log);
  // 21 bytes a line: four fit under the cap, the fifth starts a new file.
  for (int i = 0; i < 14; ++i) Log::Message("line " + std::to_string(100 + i) + " of the test");
  Log::SetFile({});
  const std::string current = Slurp(log), old = Slurp(dir / "mimbelu.log.1");
  // The 14 lines fill files of four: 100 to 103, 104 to 107, 108 to 111, then 112 and 113. Each
  // rotation replaces the older file, so only the third group remains in it.
  EXPECT_EQ(old,
            "line 108 of the test\nline 109 of the test\nline 110 of the test\nline 111 of the test\n");
  EXPECT_EQ(current, "line 112 of the test\nline 113 of the test\n");
  EXPECT_FALSE(fs::exists(dir / "mimbelu.log.2"));
  EXPECT_EQ(ModeOf(log), 0600u);
  // A file already past the cap when opened is rotated on the first line.
  ASSERT_TRUE(Log::SetFile(log, 30));
  Log::Message("line 114 of the test");
  Log::Message("line 115 of the test");
  Log::SetFile({});
  EXPECT_EQ(Slurp(dir / "mimbelu.log.1"), "line 114 of the test\n");
  EXPECT_EQ(Slurp(log), "line 115 of the test\n");
  Log::SetQuiet(false);
}

TEST_F(LogFileTest, WhatReachesStderr) {
  const auto write = [] {
    Log::Message("a plain message");
    Log::Warning("a warning");
    Log::Error("an error");
  };
  struct Case {
    const char* name;
    LogLevel least;
    bool quiet;
    const char* printed;
  };
  const Case cases[] = {
      {"everything", LogLevel::Message, false, "a plain message\nwarning: a warning\nerror: an error\n"},
      {"headless: warnings and errors", LogLevel::Warning, false, "warning: a warning\nerror: an error\n"},
      {"errors only", LogLevel::Error, false, "error: an error\n"},
      {"quiet", LogLevel::Message, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The count runs on across cases, so each case compares against its own starting value.
    const int errorsBefore = Log::ErrorCount();
    Log::SetStderrLevel(c.least);
    Log::SetQuiet(c.quiet);
    const std::string printed = StderrOf(dir / "stderr.txt", write);
    Log::SetQuiet(false);
    Log::SetStderrLevel(LogLevel::Message);
    EXPECT_EQ(printed, c.printed);
    // Counted whether shown or not.
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
  }
}

}  // namespace
}  // namespace mimbelu
