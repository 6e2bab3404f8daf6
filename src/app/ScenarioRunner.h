#pragma once
// ScenarioRunner: runs the game headless from a script, one command a line, on a fake wall
// clock that game time moves forward (and `advance` moves alone).
//
//   Game game({.dataDir = dir});
//   ScenarioRunner runner(game, std::cout, std::cerr);
//   const int exitCode = runner.RunScript(std::cin);   // non-zero when any command failed
//
// Blank lines and lines starting with '#' are skipped. A query prints "<the line> = <value>"
// (flushed at once, so a program driving the runner through a pipe sees it); a failing command
// prints "error: <line number>: <line>: <message>" on the error stream and the run goes on,
// unless the game could not start (nothing after that could be checked). A quit signal
// (SIGHUP, SIGINT, SIGTERM) ends the script between frames. The commands are registered with MIMBELU_SCENARIO_COMMAND (the runner's own
// are in commands_core.cpp); `mimbelu --help` lists them.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/ScenarioCommand.h"

namespace mimbelu {

class FakeClock;
class Game;

class ScenarioRunner final : public ScenarioContext {
public:
  ScenarioRunner(Game& game, std::ostream& out, std::ostream& err);
  ~ScenarioRunner() override;

  int RunScript(std::istream& in);
  // Runs one line (no-op for blanks and comments); false when it failed.
  bool RunLine(const std::string& line, int lineNumber = 0);
  bool failed() const { return failed_; }
  // Fails this command and runs no more of the script.
  void FailAndStop(const std::string& message);
  bool stopped() const { return stopped_; }

  // Splits a command line into words; "two words" in double quotes stay one word.
  static std::vector<std::string> SplitWords(const std::string& line);

  Game& game() { return game_; }
  FakeClock& clock() { return *clock_; }
  // Presses and releases a key over two frames.
  void PressEscape();
  // The runner behind a command's context (every command runs inside a ScenarioRunner).
  static ScenarioRunner& From(ScenarioContext& ctx);

  // ScenarioContext
  Scene* scene() override;
  void Result(const std::string& value) override;
  void Print(const std::string& query, const std::string& value) override;
  void Fail(const std::string& message) override;
  void RunFrames(int frames) override;
  void RunFor(double seconds) override;
  float frameStep() const override;
  Log::Capture* logLines() override { return log_.get(); }

private:
  void Frame(float dt);

  Game& game_;
  std::ostream& out_;
  std::ostream& err_;
  std::shared_ptr<FakeClock> clock_;
  std::unique_ptr<Log::Capture> log_;
  std::string line_;
  int lineNumber_ = 0;
  bool failed_ = false;
  bool stopped_ = false;
};

}  // namespace mimbelu
