// Sharing in the program with a window to draw in: the share button's picture lands in the
// pictures folder set for the run, as a new JPEG of the frame, beside (never over) what is
// there already.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Files.h"

namespace {
namespace fs = std::filesystem;

using mimbelu::testing::Slurp;

TEST(WebProgramTest, ASharedPictureLandsInThePicturesFolder) {
  const fs::path dir = fs::temp_directory_path() / ("mimbelu_web_share_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "pics");
  // A picture the player keeps, under the name the first share of 11:00:00 would take.
  std::ofstream(dir / "pics" / "Mimbelu 2021-03-01 11-00-00.jpg") << "kept";
  std::ofstream(dir / "script.txt") << "clock 2021-03-01T11:00:00Z\n"
                                       "pref-set bool TieneNombre true\n"
                                       "start\n"
                                       "screenshot " << (dir / "frame.png").string() << "\n"
                                       "share\n"
                                       "tap BotonCompartir\n"
                                       "frames 1\n"
                                       "shared\n";
  const std::string cmd = "XDG_PICTURES_DIR='" + (dir / "pics").string() + "' timeout 120 '" + MIMBELU_BINARY +
                          "' --headless --tz UTC --locale en_US --data-dir '" + (dir / "data").string() +
                          "' --script '" + (dir / "script.txt").string() + "' > '" + (dir / "out").string() +
                          "' 2> '" + (dir / "err").string() + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << Slurp(dir / "err");
  const std::string out = Slurp(dir / "out");
  EXPECT_NE(out.find("share = Mimbelu 2021-03-01 11-00-00 (2).jpg\n"), std::string::npos) << out;
  EXPECT_NE(out.find("shared = Mimbelu 2021-03-01 11-00-00 (2).jpg; Mimbelu 2021-03-01 11-00-00 (3).jpg\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(Slurp(dir / "pics" / "Mimbelu 2021-03-01 11-00-00.jpg"), "kept");
  for (const char* name : {"Mimbelu 2021-03-01 11-00-00 (2).jpg", "Mimbelu 2021-03-01 11-00-00 (3).jpg"}) {
    const std::string jpeg = Slurp(dir / "pics" / name);
    ASSERT_GT(jpeg.size(), 1000u) << name;
    EXPECT_EQ(jpeg.substr(0, 3), "\xff\xd8\xff") << name;  // a JPEG's start-of-image marker
  }
  fs::remove_all(dir);
}

}  // namespace
