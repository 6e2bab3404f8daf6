// project.json: good settings apply, and each bad value is refused with one error line naming
// its path while that setting keeps its value and the rest of the file still applies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Project.h"

namespace mimbelu {
namespace {

// Each test writes a JSON text to a temporary file, loads it into the one global ProjectSettings
// and compares the result and the captured log lines. The global is copied before the test and put
// back afterwards, so that settings applied here do not reach other tests in the process.
class ProjectSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = ProjectSettings::Get();
    file_ = std::filesystem::temp_directory_path() /
            ("mimbelu_project_settings_" + std::to_string(::getpid()) + ".json");
  }
  void TearDown() override {
    ProjectSettings::Get() = saved_;
    std::filesystem::remove(file_);
  }
  bool Load(const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(file_) << text;
    return ProjectSettings::Load(file_);
  }
  // Builds the whole expected log line, such as the file name followed by ": /canvas/width: a
  // canvas width of 0 is not usable; the default is kept".
  std::string Line(const std::string& path, const std::string& message) const {
    return file_.string() + ": " + path + ": " + message + "; the default is kept";
  }

  ProjectSettings saved_;
  std::filesystem::path file_;
};

TEST_F(ProjectSettingsTest, GoodSettingsApply) {
  Log::Capture log;
  ASSERT_TRUE(Load(R"({"tags": ["Untagged", "Bebe"], "layers": {"Ground": 8}, "fixedStep": 0.01,
                       "canvas": {"width": 800, "height": 600}})"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  const auto& s = ProjectSettings::Get();
  EXPECT_TRUE(s.HasTag("Bebe"));
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  EXPECT_FLOAT_EQ(s.fixedStep, 0.01f);
  EXPECT_EQ(s.canvasWidth, 800);
  EXPECT_EQ(s.canvasHeight, 600);
}

TEST_F(ProjectSettingsTest, EachBadValueIsRefusedWithOneLineAndKeepsItsSetting) {
  struct Case {
    const char* name;
    const char* json;  // always with a good canvas height, which must still apply
    // Names the value by its keys from the root, with list entries counted from 0: "/tags/1" is
    // the second tag.
    const char* path;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"width too large for an int", R"({"canvas": {"width": 1e30, "height": 600}})", "/canvas/width",
       "the number 1e+30 is out of range"},
      {"width above int32", R"({"canvas": {"width": 2147483648, "height": 600}})", "/canvas/width",
       "the number 2147483648 is out of range"},
      {"width with a fraction", R"({"canvas": {"width": 800.5, "height": 600}})", "/canvas/width",
       "expected a whole number, found a number"},
      {"width as text", R"({"canvas": {"width": "800", "height": 600}})", "/canvas/width",
       "expected a whole number, found a string"},
      {"width of zero", R"({"canvas": {"width": 0, "height": 600}})", "/canvas/width",
       "a canvas width of 0 is not usable"},
      {"canvas not an object", R"({"canvas": [800, 600], "fixedStep": 0.02})", "/canvas",
       "expected an object, found a list"},
      {"fixed step out of the float range", R"({"fixedStep": 1e300, "canvas": {"height": 600}})", "/fixedStep",
       "the number 1e+300 is out of range"},
      {"fixed step of zero", R"({"fixedStep": 0, "canvas": {"height": 600}})", "/fixedStep",
       "0 is not a usable step (above 0, at most 1)"},
      {"layer number 40", R"({"layers": {"Lejos": 40}, "canvas": {"height": 600}})", "/layers/Lejos",
       "layer number 40 is outside 0..31"},
      {"layer number too large for an int", R"({"layers": {"Lejos": 1e30}, "canvas": {"height": 600}})",
       "/layers/Lejos", "the number 1e+30 is out of range"},
      {"tag not a string", R"({"tags": ["Untagged", 3], "canvas": {"height": 600}})", "/tags/1",
       "expected a string, found a whole number"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    // Without this, the height of 600 applied by one case would still be there in the next, and
    // the check on the good value would prove nothing.
    ProjectSettings::Get() = saved_;
    const ProjectSettings before = ProjectSettings::Get();
    Log::Capture log;
    // A refused value does not make the load fail; the malformed file in the last test does.
    EXPECT_TRUE(Load(k.json));
    // Stops the test here if no line was logged, since back() below needs at least one.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Lines().back().text, Line(k.path, k.message));
    const auto& s = ProjectSettings::Get();
    EXPECT_EQ(s.canvasWidth, before.canvasWidth);
    EXPECT_EQ(s.fixedStep, before.fixedStep);
    // One bad entry keeps the whole earlier list; the good "Untagged" beside it is not applied
    // alone.
    EXPECT_EQ(s.tags, before.tags);
    // -1 is the answer for a name with no layer, so the refused entry left no trace.
    EXPECT_EQ(LayerMask::NameToLayer("Lejos"), -1);
    // In that case the canvas is a list, so there is no height to apply.
    if (std::string(k.path) != "/canvas") {
      EXPECT_EQ(s.canvasHeight, 600) << "the good value beside it applies";
    }
  }
}

TEST_F(ProjectSettingsTest, AMalformedFileKeepsEveryDefault) {
  Log::Capture log;
  // The text stops in the middle of the object, so it cannot be parsed and no setting is taken
  // from it.
  EXPECT_FALSE(Load("{\"canvas\": "));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(ProjectSettings::Get().canvasWidth, saved_.canvasWidth);
}

}  // namespace
}  // namespace mimbelu
