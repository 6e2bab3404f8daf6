// `mimbelu --notify <id>`, what a notification's per-user timer runs: it shows the stored
// notification of that data directory and exits, failing for an id it does not know or a
// notification it could not show. Runs the built program without a session bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/NotificationsSpawn.h"
#include "engine/services/NotificationsStore.h"
#include "engine/time/DateTime.h"

namespace mimbelu {
namespace {
namespace fs = std::filesystem;

class NotifyProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "notify_program_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // No bus to reach: the program must say so and fail, not hang or start one.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    savedAddress = address ? std::optional<std::string>(address) : std::nullopt;
    savedRuntime = runtime ? std::optional<std::string>(runtime) : std::nullopt;
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  }
  void TearDown() override {
    if (savedAddress) ::setenv("DBUS_SESSION_BUS_ADDRESS", savedAddress->c_str(), 1);
    if (savedRuntime) ::setenv("XDG_RUNTIME_DIR", savedRuntime->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(dir);
  }
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), MIMBELU_BINARY);
    return RunProgram(args, 30000);
  }

  fs::path dir;
  std::optional<std::string> savedAddress, savedRuntime;
};

TEST_F(NotifyProgramTest, AnUnknownIdOrAnUnusableRequestFails) {
  struct Case { std::vector<std::string> args; int code; };
  const std::string d = dir.string();
  for (const Case& c : std::vector<Case>{
           {{"--data-dir", d, "--notify", "3"}, 1},               // nothing stored
           {{"--data-dir", (dir / "none").string(), "--notify", "0"}, 1},  // no such directory
           {{"--data-dir", d, "--notify", "x"}, 2},               // not a number
           {{"--data-dir", d, "--notify", "99999999999"}, 2},     // not a 32-bit number
           {{"--data-dir", d, "--notify", "0", "--headless"}, 2}, // it runs no game
       }) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_EQ(Run(c.args), c.code) << line;
  }
}

TEST_F(NotifyProgramTest, AStoredOneThatCannotBeShownFailsAndStaysPending) {
  NotificationStore store(dir / "notifications.json");
  ASSERT_TRUE(store.Update([](std::vector<StoredNotification>& all) {
    all.push_back({{4, "Mimbelu", "Crib Unlocked !!!", DateTime(2021, 3, 1, 11, 14, 0, DateTimeKind::Utc).Ticks()}});
  }));
  EXPECT_EQ(Run({"--data-dir", dir.string(), "--notify", "4"}), 1);
  const auto all = store.Load();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_FALSE(all[0].shown);  // for the next start
  // The program opened no saved game of its own.
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite"));
}

}  // namespace
}  // namespace mimbelu
