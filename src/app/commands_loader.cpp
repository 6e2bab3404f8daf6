// Runner commands of the loading screen: starting the game through it, its bar while it loads,
// and a whole load checked frame by frame.
#include <fmt/format.h>

#include "app/Game.h"
#include "app/ScenarioCommand.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/resources/SceneLoad.h"
#include "engine/ui/Slider.h"
#include "services/Loader.h"

namespace mimbelu {

namespace {

// These commands start the game behind its loading screen, report how far the load has got, and
// step a whole load while checking it. Starting comes first, since it refuses a game already
// running and the other two need a scene. They share no state of their own: each call finds the
// loading component again through the runner. The full check listens to the bar while frames run,
// then judges the recorded values and the scene that took over.
constexpr int kDefaultPieces = 4;
constexpr int kMostFrames = 1000000;

// The loading screen's component in the running scene, or null once the main scene runs.
Loader* RunningLoader(ScenarioRunner& runner) {
  Scene* scene = runner.scene();
  return scene && runner.game().loading() ? scene->FindObjectOfType<Loader>() : nullptr;
}

// A loader without a slider reads as 0, so load-through cannot pass for it: the only recorded
// value is 0, short of the 100 required at the end.
float Bar(const Loader& loader) { return loader.barra ? loader.barra->value() : 0.0f; }

}  // namespace

MIMBELU_SCENARIO_COMMAND(start_loading, "start-loading", "start-loading [pieces]",
                         "starts the game as the window does: the loading screen loads the main scene, "
                         "`pieces` pieces of work a frame (default 4), then gives way to it") {
  ScenarioRunner& runner = ScenarioRunner::From(ctx);
  int pieces = kDefaultPieces;
  if (args.size() > 1 || (args.size() == 1 && !ParseWhole(args[0], 1, 100000, pieces)))
    return ctx.Fail("usage: start-loading [pieces a frame, 1 to 100000]");
  if (runner.scene()) return ctx.Fail("the game is already running (use restart)");
  // The same bar on every machine: a fixed number of pieces a frame, not a slice of time.
  SceneLoad::SetPacing({.piecesPerFrame = pieces});
  if (!runner.game().StartWithLoadingScreen())
    return runner.FailAndStop("the game did not start (see the log)");
  runner.scene()->Frame(0);
  runner.game().AfterFrame();
}

MIMBELU_SCENARIO_COMMAND(loading, "loading", "loading",
                         "the loading screen: \"<done> of <known> pieces, bar <0..100>\", or \"over\" once the "
                         "main scene runs") {
  ScenarioRunner& runner = ScenarioRunner::From(ctx);
  if (!ctx.RequireScene()) return;
  const Loader* loader = RunningLoader(runner);
  if (!loader) return ctx.Result("over");
  // Without a load operation there are no piece counts to read, so only the bar is reported.
  if (!loader->loadOp) return ctx.Result(fmt::format("not loading, bar {:.1f}", Bar(*loader)));
  ctx.Result(fmt::format("{} of {} pieces, bar {:.1f}", loader->loadOp->piecesDone(), loader->loadOp->piecesKnown(),
                         Bar(*loader)));
}

MIMBELU_SCENARIO_COMMAND(load_through, "load-through", "load-through [most frames]",
                         "runs the loading screen until the main scene takes over, checking that the bar "
                         "never goes back and is drawn full, then runs the main scene's first frame") {
  ScenarioRunner& runner = ScenarioRunner::From(ctx);
  int most = kMostFrames;
  if (args.size() > 1 || (args.size() == 1 && !ParseWhole(args[0], 1, kMostFrames, most)))
    return ctx.Fail(fmt::format("usage: load-through [most frames, 1 to {}]", kMostFrames));
  if (!ctx.RequireScene()) return;
  const Loader* loader = RunningLoader(runner);
  if (!loader) return ctx.Fail("the loading screen is not running (start-loading starts it)");
  // Every value the bar is given, the last frame's too (the scene changes right after it).
  struct Trace {
    std::vector<float> values;
    Ref<Slider> slider;
    EventToken token{};
    // The listener captures this local trace by reference, so it must be removed on every way out
    // of the command, the early failures included.
    ~Trace() {
      if (slider) slider->onValueChanged.RemoveListener(token);
    }
  } trace;
  // Recording the starting value keeps the list from being empty, so front() and back() are valid
  // even when the bar never changes.
  trace.values.push_back(Bar(*loader));
  trace.slider = loader->barra;
  if (trace.slider) trace.token = trace.slider->onValueChanged.AddListener([&trace](float v) { trace.values.push_back(v); });
  int frames = 0;
  // The loader pointer is not used from here on, because the scene that owns it can be replaced
  // during any of these frames.
  while (runner.game().loading() && frames < most) {
    ctx.RunFrames(1);
    ++frames;
  }
  const float first = trace.values.front(), last = trace.values.back();
  // Equal neighbours pass: 0, 40, 40, 100 is accepted, while 0, 40, 35 fails as going from 40.0 to
  // 35.0. This runs before the frame limit is judged, so a step back is reported even for an
  // unfinished load.
  for (size_t i = 1; i < trace.values.size(); ++i)
    if (trace.values[i] < trace.values[i - 1])
      return ctx.Fail(fmt::format("the bar went back from {:.1f} to {:.1f}", trace.values[i - 1], trace.values[i]));
  if (runner.game().loading()) return ctx.Fail(fmt::format("still loading after {} frames, bar {:.1f}", frames, last));
  if (!runner.scene()) return ctx.Fail("the main scene did not load (see the log); the game stopped");
  // The last recorded value is judged, not the slider, which belonged to the loading scene.
  if (last < 100.0f) return ctx.Fail(fmt::format("the main scene took over with the bar drawn at {:.1f}", last));
  Scene* main = runner.scene();
  if (main->FindObjectOfType<Loader>(true)) return ctx.Fail("the loading screen is still there beside the main scene");
  if (main->time().frameCount != 0) return ctx.Fail("the main scene ran before it took over");
  ctx.RunFrames(1);
  // The scene is fetched again because running a frame may have ended or replaced it.
  if (!runner.scene() || runner.scene()->time().frameCount != 1)
    return ctx.Fail("the main scene's first frame did not follow");
  ctx.Result(fmt::format("{} frames, bar {:.1f} to {:.1f} never going back; the main scene's first frame followed",
                         frames, first, last));
}

}  // namespace mimbelu
