// Runner commands of the settings panel's links and of a game that is killed: what the game
// asked the links service to open, and a start after a crash. The runner keeps the recording
// links service (the default), so nothing reaches a browser.
#include <memory>
#include <string>

#include "app/Game.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/LinksRecorder.h"

namespace mimbelu {

MIMBELU_SCENARIO_COMMAND(links, "links", "links",
                         "every link the game asked to open since the runner started, oldest first: "
                         "<url>; <url> or none") {
  if (!args.empty()) return ctx.Fail("usage: links");
  const auto recorder = std::dynamic_pointer_cast<RecordingLinks>(Services::LinksPtr());
  if (!recorder) return ctx.Fail("the links go to the desktop here, not to the runner");
  std::string out;
  for (const std::string& url : recorder->Opened()) out += (out.empty() ? "" : "; ") + url;
  ctx.Result(out.empty() ? "none" : out);
}

MIMBELU_SCENARIO_COMMAND(crash, "crash", "crash",
                         "drops the game as a killed process would (nothing is saved on the way out), "
                         "then starts it again on the same data directory") {
  if (!args.empty()) return ctx.Fail("usage: crash");
  ScenarioRunner& runner = ScenarioRunner::From(ctx);
  // A killed process writes nothing more: the store is closed with its unsaved changes first,
  // so what the scene's teardown writes lands nowhere either. Only what was flushed survives.
  Preferences::Close();
  runner.game().Stop();
  runner.game().Close();
  if (!runner.game().Open()) return runner.FailAndStop("the game did not open again: " + runner.game().openError());
  if (!runner.game().Start()) return runner.FailAndStop("the main scene did not build again (see the log)");
  runner.scene()->Frame(0);
}

}  // namespace mimbelu
