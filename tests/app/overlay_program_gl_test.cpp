// The vitals' debug overlay in the runner's screenshots: the runner opens its window only for
// its first picture, long after the scene (and its overlay) was made.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The test's own reader of the saved pictures.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "support/Files.h"

namespace {
namespace fs = std::filesystem;

using mimbelu::testing::Slurp;

// Dark pixels (the overlay's boxes) in a rectangle given from the top-left of a saved picture.
int DarkPixels(const fs::path& png, int x0, int y0, int w, int h) {
  int width = 0, height = 0, channels = 0;
  stbi_uc* p = stbi_load(png.string().c_str(), &width, &height, &channels, 3);
  if (!p) return -1;
  int n = 0;
  for (int y = y0; y < y0 + h && y < height; ++y)
    for (int x = x0; x < x0 + w && x < width; ++x) {
      const stbi_uc* c = p + (static_cast<size_t>(y) * width + x) * 3;
      if (c[0] < 90 && c[1] < 90 && c[2] < 90) ++n;
    }
  stbi_image_free(p);
  return n;
}

TEST(OverlayProgramTest, TheOpenOverlayIsInTheRunnersScreenshots) {
  const fs::path dir = fs::temp_directory_path() / ("mimbelu_overlay_shot_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "script.txt") << "clock 2021-03-01T11:00:00Z\n"
                                       "pref-set bool TieneNombre true\n"
                                       "start\n"
                                       "frames 5\n"
                                       "screenshot " << (dir / "closed.png").string() << "\n"
                                       "gui on\n"
                                       "screenshot " << (dir / "open.png").string() << "\n"
                                       "gui\n";
  const std::string cmd = "timeout 120 '" + std::string(MIMBELU_BINARY) + "' --headless --tz UTC --locale en_US "
                          "--data-dir '" + (dir / "data").string() + "' --script '" + (dir / "script.txt").string() +
                          "' > '" + (dir / "out").string() + "' 2> '" + (dir / "err").string() + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::string err = Slurp(dir / "err");
  if (err.find("no display") != std::string::npos) GTEST_SKIP() << "no display";
  ASSERT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_NE(Slurp(dir / "out").find("gui = on: Gordura: "), std::string::npos) << Slurp(dir / "out");
  // The "Gordura: " box: 200 pixels wide from x 120, a line high from the top.
  const int closed = DarkPixels(dir / "closed.png", 125, 3, 190, 12);
  const int open = DarkPixels(dir / "open.png", 125, 3, 190, 12);
  ASSERT_GE(closed, 0);
  EXPECT_LT(closed, 100) << "nothing of the overlay while it is closed";
  EXPECT_GT(open, 190 * 12 * 3 / 4) << "the box is drawn in the frame";
  fs::remove_all(dir);
}

// `mimbelu --overlay --screenshot`: the game's own hidden window, the overlay open from the start.
TEST(OverlayProgramTest, TheOverlayOpenedAtStartIsInTheProgramsScreenshot) {
  const fs::path dir = fs::temp_directory_path() / ("mimbelu_overlay_cli_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string cmd = "timeout 120 '" + std::string(MIMBELU_BINARY) + "' --tz UTC --locale en_US --data-dir '" +
                          (dir / "data").string() + "' --overlay --frames 10 --screenshot '" +
                          (dir / "shot.png").string() + "' > '" + (dir / "out").string() + "' 2> '" +
                          (dir / "err").string() + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::string err = Slurp(dir / "err");
  if (err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << "no display";
  ASSERT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_GT(DarkPixels(dir / "shot.png", 125, 3, 190, 12), 190 * 12 * 3 / 4) << "the \"Gordura: \" box";
  fs::remove_all(dir);
}

}  // namespace
