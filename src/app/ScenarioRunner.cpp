/*
 * Reads a script line by line, looks up each line's first word among the registered commands and
 * runs it with this object as its context. Commands answer through Result, Print or Fail and move
 * the game on through RunFrames and RunFor, which both end in Frame. There the fake wall clock and
 * the scene advance by the same step, so the game sees time pass only as the script asks.
 */
#include "app/ScenarioRunner.h"

#include <istream>
#include <ostream>

#include "app/Game.h"
#include "engine/core/Application.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/QuitSignals.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

// The fake clock starts at the current time, read before it is installed. WallClock is shared by
// the whole process, so only one runner should be alive at a time.
ScenarioRunner::ScenarioRunner(Game& game, std::ostream& out, std::ostream& err)
    : game_(game), out_(out), err_(err), clock_(std::make_shared<FakeClock>(WallClock::UtcNowTicks())),
      log_(std::make_unique<Log::Capture>()) {
  WallClock::Set(clock_);
}

ScenarioRunner::~ScenarioRunner() { WallClock::Set(nullptr); }

// Throws std::bad_cast when the context is not a ScenarioRunner.
ScenarioRunner& ScenarioRunner::From(ScenarioContext& ctx) { return dynamic_cast<ScenarioRunner&>(ctx); }

std::vector<std::string> ScenarioRunner::SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // `any` records that a word has begun even if it has no characters, so "" gives an empty
  // argument. Quotes may sit inside a word: a"b c"d is the one word ab cd.
  bool quoted = false, any = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

int ScenarioRunner::RunScript(std::istream& in) {
  std::string line;
  int number = 0;
  while (!stopped_ && !QuitSignals::Received() && std::getline(in, line)) RunLine(line, ++number);
  return failed_ ? 1 : 0;
}

bool ScenarioRunner::RunLine(const std::string& raw, int lineNumber) {
  const size_t first = raw.find_first_not_of(" \t\r");
  if (first == std::string::npos || raw[first] == '#') return true;
  const size_t last = raw.find_last_not_of(" \t\r");
  line_ = raw.substr(first, last - first + 1);
  lineNumber_ = lineNumber;

  std::vector<std::string> words = SplitWords(line_);
  const std::string name = words.front();
  words.erase(words.begin());
  const ScenarioCommand* command = ScenarioCommands::Find(name);
  // The flag is cleared so that the return value speaks for this line alone, then merged back:
  // after an earlier failure a good line returns true, yet RunScript still ends with 1.
  const bool failedBefore = failed_;
  failed_ = false;
  if (!command) {
    Fail("unknown command \"" + name + "\" (see --help)");
  } else {
    command->run(*this, words);
  }
  const bool ok = !failed_;
  failed_ = failed_ || failedBefore;
  return ok;
}

Scene* ScenarioRunner::scene() { return game_.scene(); }

namespace {
// One answer is one line: a line break inside a value (a two-line banner) is written as \n.
std::string OneLine(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}
}  // namespace

void ScenarioRunner::Result(const std::string& value) { out_ << line_ << " = " << OneLine(value) << std::endl; }

void ScenarioRunner::Print(const std::string& query, const std::string& value) {
  out_ << query << " = " << OneLine(value) << std::endl;
}

void ScenarioRunner::Fail(const std::string& message) {
  err_ << "error: " << lineNumber_ << ": " << line_ << ": " << message << '\n';
  failed_ = true;
}

void ScenarioRunner::FailAndStop(const std::string& message) {
  Fail(message);
  stopped_ = true;
}

float ScenarioRunner::frameStep() const { return ProjectSettings::Get().fixedStep; }

void ScenarioRunner::Frame(float dt) {
  Scene* s = game_.scene();
  if (!s) return;
  // The clock moves first, so the scene's frame already reads the new time.
  clock_->AdvanceSeconds(dt);
  s->Frame(dt);
  // A loading screen that has loaded the main scene gives way to it here, between frames.
  game_.AfterFrame();
  Input::BeginFrame();
  // The game asked to quit (the escape key): it closes as it would on a device.
  if (Application::QuitRequested()) {
    game_.Stop();
    // Left set, the request would stop a game started later in the script.
    Application::ClearQuit();
  }
}

void ScenarioRunner::RunFrames(int frames) {
  for (int i = 0; i < frames && game_.scene() && !QuitSignals::Received(); ++i) Frame(frameStep());
}

// The last frame is shortened to fit: 0.05 seconds at a step of 0.02 runs 0.02, 0.02 and 0.01. A
// remainder of 1e-9 or less, such as float rounding leaves, counts as done.
void ScenarioRunner::RunFor(double seconds) {
  const double step = frameStep();
  while (seconds > 1e-9 && game_.scene() && !QuitSignals::Received()) {
    const float dt = static_cast<float>(std::min(step, seconds));
    Frame(dt);
    seconds -= dt;
  }
}

// Each key change gets a frame of its own, so the scene can see both. If the first frame stops the
// game, the second does nothing.
void ScenarioRunner::PressEscape() {
  Input::SetKey(Key::Escape, true);
  Frame(frameStep());
  Input::SetKey(Key::Escape, false);
  Frame(frameStep());
}

}  // namespace mimbelu
