// The windowed program ended by a quit signal: it closes as it does on the window's close
// button (the game says goodbye, the store is saved) and exits with 128 + the signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/Files.h"

namespace {
namespace fs = std::filesystem;

using mimbelu::testing::Slurp;

TEST(WindowSignalTest, SigtermAndSighupCloseTheGameAndSave) {
  const fs::path dir = fs::temp_directory_path() / ("mimbelu_window_signal_" + std::to_string(::getpid()));
  for (const int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    fs::remove_all(dir);
    const std::string data = dir.string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl(MIMBELU_BINARY, MIMBELU_BINARY, "--data-dir", data.c_str(), "--tz", "UTC", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // The game runs once its start was recorded.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Slurp(dir / "analytics.jsonl").find("\"Arranque\"") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    EXPECT_NE(Slurp(dir / "analytics.jsonl").find("\"Cierre\""), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "prefs.sqlite"));
  }
  fs::remove_all(dir);
}

}  // namespace
