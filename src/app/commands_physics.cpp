// Scenario runner command that looks through the main camera: `raycast <x> <y> <layer>` casts a
// ray through a screen point (pixels, origin bottom-left) against one layer, given by number or
// name ("all" for every layer), with no length limit, and says what it hits first.
#include <fmt/format.h>

#include "app/ScenarioCommand.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace mimbelu {
namespace {

// A layer number 0..31 or a layer name; false when neither.
bool ParseLayerMask(const std::string& s, uint32_t& mask) {
  if (s == "all") {
    mask = LayerMask::Everything;
    return true;
  }
  int n = -1;
  if (!ParseWhole(s, 0, 31, n)) n = LayerMask::NameToLayer(s);
  if (n < 0 || n > 31) return false;
  mask = LayerMask::Bit(n);
  return true;
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(raycast, "raycast", "raycast <x> <y> <layer>",
                         "what a ray from the main camera through screen pixel (x, y) (origin bottom-left) "
                         "hits first on the layer (number, name or \"all\"; triggers count): \"none\", or "
                         "the object's path, the hit point and the distance") {
  if (args.size() != 3) return ctx.Fail("usage: raycast <x> <y> <layer>");
  float x = 0, y = 0;
  if (!ParseFloat(args[0], x) || !ParseFloat(args[1], y)) return ctx.Fail("raycast: x and y must be numbers");
  uint32_t mask = 0;
  if (!ParseLayerMask(args[2], mask)) return ctx.Fail(fmt::format("raycast: unknown layer '{}'", args[2]));
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  scene->MakeActive();
  Camera* cam = Camera::main();
  if (!cam) return ctx.Fail("raycast: no active camera tagged \"MainCamera\"");
  RaycastHit hit;
  if (!Physics::Raycast(cam->ScreenPointToRay({x, y}), hit, Physics::Infinity, mask)) return ctx.Result("none");
  ctx.Result(fmt::format("{} point={} distance={}", hit.transform()->Path(), VectorToText(&hit.point[0], 3),
                         FloatToText(hit.distance)));
}

}  // namespace mimbelu
