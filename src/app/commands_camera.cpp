// Runner commands of the orbit camera: pinching with two fingers, as a player zooms.
#include <fmt/format.h>

#include "app/ScenarioCommand.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace mimbelu {
namespace {

// Two fingers on a horizontal line through `centre`, `gap` pixels apart; each moved by `moved`
// (finger 0 to the right of the centre, finger 1 to the left).
void TwoFingers(glm::vec2 centre, float gap, TouchPhase phase, float moved) {
  Touch a, b;
  a.fingerId = 0;
  b.fingerId = 1;
  a.position = centre + glm::vec2(gap * 0.5f, 0.0f);
  b.position = centre - glm::vec2(gap * 0.5f, 0.0f);
  a.deltaPosition = {moved * 0.5f, 0.0f};
  b.deltaPosition = {-moved * 0.5f, 0.0f};
  a.phase = b.phase = phase;
  Input::SetTouches({a, b});
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(pinch, "pinch", "pinch <x y> <fromGap> <toGap> [steps]",
                         "puts two fingers down side by side, centred on x y and fromGap pixels apart, "
                         "moves them apart or together to toGap over `steps` frames (default 10) and "
                         "lifts them; answers fieldOfView=<degrees> of the main camera") {
  constexpr const char* kUsage = "usage: pinch <x y> <fromGap> <toGap> [steps] (gaps 0 to 100000, steps 1 to 10000)";
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  glm::vec2 centre;
  float from = 0, to = 0;
  int steps = 10;
  if (args.size() < 4 || args.size() > 5 || !ParseFloat(args[0], centre.x) || !ParseFloat(args[1], centre.y) ||
      !ParseFloat(args[2], from) || !ParseFloat(args[3], to) || from < 0 || to < 0 || from > 100000 || to > 100000 ||
      (args.size() == 5 && !ParseWhole(args[4], 1, 10000, steps)))
    return ctx.Fail(kUsage);
  const Camera* cam = Camera::main();
  if (!cam) return ctx.Fail("the scene has no main camera");
  TwoFingers(centre, from, TouchPhase::Began, 0.0f);
  ctx.RunFrames(1);
  float gap = from;
  for (int s = 1; s <= steps; ++s) {
    const float next = from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps));
    TwoFingers(centre, next, TouchPhase::Moved, next - gap);
    gap = next;
    ctx.RunFrames(1);
  }
  TwoFingers(centre, gap, TouchPhase::Ended, 0.0f);
  ctx.RunFrames(1);
  cam = Camera::main();  // the frames may have replaced it
  if (!cam) return ctx.Fail("the main camera went away during the pinch");
  ctx.Result("fieldOfView=" + FloatToText(cam->fieldOfView));
}

}  // namespace mimbelu
