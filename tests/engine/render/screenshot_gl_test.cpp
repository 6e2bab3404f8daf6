// Screenshots of the real scene, as the program and the scenario runner take them (they need a
// display: xvfb-run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <stb_image.h>

namespace mimbelu {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
protected:
  fs::path dir = fs::temp_directory_path() / ("mimbelu_shot_" + std::to_string(::getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program with these (shell-safe) arguments and `script` on its input; the exit code.
  int Program(const std::string& args, const std::string& script, std::string* out = nullptr) {
    std::ofstream(dir / "in.txt") << script;
    // Under a leak checker the child's window libraries (D-Bus, the GL driver) keep memory past
    // exit that is not ours; our own code's leaks show in the in-process tests.
    const std::string cmd = std::string("LSAN_OPTIONS=detect_leaks=0 '") + MIMBELU_BINARY + "' --data-dir '" + (dir / "data").string() + "' " + args +
                            " < '" + (dir / "in.txt").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    if (out) {
      std::ifstream in(dir / "out.txt");
      std::stringstream s;
      s << in.rdbuf();
      *out = s.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static bool Image(const fs::path& file, int& w, int& h) {
    int channels = 0;
    return stbi_info(file.c_str(), &w, &h, &channels) != 0;
  }
};

TEST_F(ScreenshotTest, TheProgramSavesTheFrameAsPngOrJpeg) {
  for (const char* name : {"frame.png", "frame.jpg"}) {
    const fs::path file = dir / name;
    std::string out;
    ASSERT_EQ(Program("--screenshot '" + file.string() + "' --frames 3", "", &out), 0) << out;
    int w = 0, h = 0;
    ASSERT_TRUE(Image(file, w, h)) << name;
    EXPECT_EQ(w, 1366);
    EXPECT_EQ(h, 768);
  }
  // A place it cannot write to is a failure, not a silent success.
  EXPECT_NE(Program("--screenshot '" + (dir / "missing" / "frame.png").string() + "' --frames 1", ""), 0);
}

TEST_F(ScreenshotTest, TheRunnerCommandSavesTheNextFrame) {
  const fs::path file = dir / "runner.png";
  std::string out;
  ASSERT_EQ(Program("--headless --tz UTC --script -", "start\nrun 0.5\nscreenshot " + file.string() + "\n", &out), 0) << out;
  int w = 0, h = 0;
  ASSERT_TRUE(Image(file, w, h)) << out;
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_NE(out.find(file.string()), std::string::npos) << out;
}

}  // namespace
}  // namespace mimbelu
