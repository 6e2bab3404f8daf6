// The runner's bar commands on the real game: a tile named by "<bar>#<itemId>" only while its
// line is in view, and clear error lines for what names nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

TEST(PooledRunnerTest, BarPathsNameTilesInViewAndReportTheRest) {
  const fs::path dir = fs::temp_directory_path() / ("mimbelu_bars_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << "clock 2021-03-01T11:00:00Z\n"
                                       "pref-set string escenarioidentificador trona\n"
                                       "pref-set int TieneNombre 1\n"
                                       "start\n"
                                       "run 1.5s\n"
                                       "ui LeftBar#lamparita\n"
                                       "ui LeftBar#nada\n"
                                       "bar Nada\n"
                                       "scroll LeftBar 2\n"
                                       "scroll LeftBar 0\n"
                                       "ui LeftBar#biberon\n"
                                       "ui LeftBar#lamparita\n"
                                       "scroll LeftBar 1\n"
                                       "ui LeftBar#jarabe\n";
  const std::string cmd = std::string("timeout 120 '") + MIMBELU_BINARY + "' --headless --tz UTC --locale en_US --data-dir '" +
                          (dir / "data").string() + "' --script - < '" + (dir / "script.txt").string() + "' > '" +
                          (dir / "out.txt").string() + "' 2> '" + (dir / "err.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  const std::string out = mimbelu::testing::Slurp(dir / "out.txt");
  const std::string err = mimbelu::testing::Slurp(dir / "err.txt");
  fs::remove_all(dir);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << "the errors fail the run";
  for (const char* line : {"error: 6: ui LeftBar#lamparita: LeftBar#lamparita is out of view (line 10, visible 0-4)",
                           "error: 7: ui LeftBar#nada: no record nada in LeftBar",
                           "error: 8: bar Nada: no bar Nada (LeftBar, RightBar or BottonBar)",
                           "error: 9: scroll LeftBar 2: usage: scroll <bar> <0..1>",
                           "error: 11: ui LeftBar#biberon: LeftBar#biberon is out of view (line 0, visible 6-10)",
                           // A buffer line has its tile, but below the bar's view: a press there would miss it.
                           "error: 14: ui LeftBar#jarabe: LeftBar#jarabe is out of view (line 4, visible 0-4)"})
    EXPECT_NE(err.find(line), std::string::npos) << line << "\nin\n" << err;
  // Scrolled to the end, the last record's tile is there to read.
  EXPECT_NE(out.find("ui LeftBar#lamparita = text="), std::string::npos) << out;
}

}  // namespace
