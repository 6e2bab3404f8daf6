// Runner commands for the interface's small widgets: whether the game still runs after a button
// closed it.
#include "app/ScenarioRunner.h"

namespace mimbelu {

MIMBELU_SCENARIO_COMMAND(running, "running", "running",
                         "whether the game runs: yes, or no once it closed itself (the quit button, "
                         "the back key); `start` opens it again on the same data") {
  if (!args.empty()) return ctx.Fail("usage: running");
  ctx.Result(ScenarioRunner::From(ctx).scene() ? "yes" : "no");
}

}  // namespace mimbelu
