// The runner's `gui` command on the booted game: what it refuses, and that it refuses to
// work an overlay that is closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScenarioCommand.h"
#include "engine/input/Input.h"
#include "support/FakeScenarioContext.h"
#include "support/GameFixture.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

// Looks up the gui command, runs it on a fresh context and folds the outcome into one string: the
// first failure with "fail: " in front, else the first result, else an empty string. The test
// boots the game and sends a sequence of such calls, whose order matters because the overlay's
// open state carries over from one to the next.
std::string Gui(Scene& scene, const std::vector<std::string>& args) {
  testing_support::RunnerLikeContext ctx(&scene);
  ScenarioCommands::Find("gui")->run(ctx, args);
  if (!ctx.failures.empty()) return "fail: " + ctx.failures.front();
  return ctx.results.empty() ? "" : ctx.results.front();
}

TEST(OverlayCommandTest, RefusesWhatTheOverlayDoesNotShow) {
  GameFixture g("gui_command");
  ASSERT_TRUE(g.Boot());
  auto run = [&](const std::vector<std::string>& args) { return Gui(g.scene(), args); };
  EXPECT_EQ(run({}), "off");
  EXPECT_EQ(run({"hold", "Llora", "3"}), "fail: the overlay is closed (gui on)");
  EXPECT_EQ(run({"on"}), "on");
  EXPECT_EQ(run({"on"}), "on") << "already open: the key is not pressed again";
  EXPECT_TRUE(ControlVariables::instance->GUI);
  // These run while the overlay is open, so each is refused for its own words and not because the
  // overlay is closed. Gordura is on the overlay, but as a slider, so it cannot be held.
  const struct {
    std::vector<std::string> args;
    const char* failure;
  } cases[] = {
      {{"maybe"}, "fail: usage: gui"},
      {{"on", "now"}, "fail: usage: gui"},
      {{"slide", "Cabezo"}, "fail: usage: gui"},
      {{"slide", "Nariz", "1"}, "fail: usage: gui"},
      {{"slide", "Cabezo", "lots"}, "fail: usage: gui"},
      {{"hold", "Gordura", "3"}, "fail: the overlay shows no button Gordura"},
      {{"hold", "Canta", "3"}, "fail: the overlay shows no button Canta"},
      {{"hold", "Llora", "0"}, "fail: frames is a whole number"},
  };
  // Only the start of the answer is compared, so the rest of a message may change freely.
  for (const auto& c : cases) EXPECT_EQ(run(c.args).rfind(c.failure, 0), 0u) << run(c.args);
  EXPECT_FLOAT_EQ(ControlVariables::instance->cabezon, 1.0f) << "nothing refused was done";
  EXPECT_EQ(run({"off"}), "off");
  EXPECT_FALSE(ControlVariables::instance->GUI);
}

}  // namespace
}  // namespace mimbelu
