// Runner commands for the things a finger drags: a body's physical state (`body`, `speed`), how
// high an object stands over the ground (`height`), how far apart two objects are (`distance`),
// every draggable toy at a glance (`toys`), and a throw (`throw`) that picks a toy up and lets it
// go with a chosen velocity. Picking and dragging by hand go through `screen`, `press`, `move`
// and `release` on the toy's object.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ScenarioCommand.h"
#include "app/ScenarioObjects.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "interaction/ObjetoArrastrable.h"

namespace mimbelu {
namespace {

// Passes the address of the first component, so it relies on glm keeping the three floats of a
// vec3 side by side in memory.
std::string Vec3(const glm::vec3& v) { return VectorToText(&v[0], 3); }
const char* Bool(bool b) { return b ? "true" : "false"; }

// Shared by `body` and `throw`, so a script can read both answers the same way. The layer comes
// from the object; the other four values come from its rigid body.
std::string BodyAnswer(const GameObject& go, const Rigidbody& rb) {
  return fmt::format("position={} velocity={} kinematic={} collisions={} layer={}", Vec3(rb.position()),
                     Vec3(rb.velocity()), Bool(rb.isKinematic), Bool(rb.detectCollisions),
                     LayerMask::LayerToName(go.layer));
}

// Reports the miss itself, so a caller that gets null just returns. It takes a scene already
// obtained, which lets `distance` look up two objects after one RequireScene.
GameObject* RequireObject(ScenarioContext& ctx, Scene& scene, const std::string& what) {
  GameObject* go = FindSceneObject(scene, what);
  if (!go) ctx.Fail("no object " + what + " (by tag, name or path)");
  return go;
}

// Most commands name one object of the running scene; both misses answer with a failure line.
GameObject* RequireSceneObject(ScenarioContext& ctx, const std::string& what) {
  Scene* scene = ctx.RequireScene();
  return scene ? RequireObject(ctx, *scene, what) : nullptr;
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(body, "body", "body <object>",
                         "the object's rigid body: position=(x, y, z) velocity=(x, y, z) (units per second) "
                         "kinematic=<bool> collisions=<bool> layer=<name>") {
  if (args.size() != 1) return ctx.Fail("usage: body <object>");
  GameObject* go = RequireSceneObject(ctx, args[0]);
  if (!go) return;
  const Rigidbody* rb = go->GetComponent<Rigidbody>();
  if (!rb) return ctx.Fail(args[0] + " has no rigid body");
  ctx.Result(BodyAnswer(*go, *rb));
}

MIMBELU_SCENARIO_COMMAND(speed, "speed", "speed <object>",
                         "how fast the object's rigid body moves, in units per second") {
  if (args.size() != 1) return ctx.Fail("usage: speed <object>");
  GameObject* go = RequireSceneObject(ctx, args[0]);
  if (!go) return;
  const Rigidbody* rb = go->GetComponent<Rigidbody>();
  if (!rb) return ctx.Fail(args[0] + " has no rigid body");
  // The length of the velocity, so the direction is lost: (3, 4, 0) answers 5.
  ctx.Result(FloatToText(glm::length(rb->velocity())));
}

MIMBELU_SCENARIO_COMMAND(height, "height", "height <object>",
                         "how high the object's origin stands over the \"Ground\" straight below it, or "
                         "\"no ground\"") {
  if (args.size() != 1) return ctx.Fail("usage: height <object>");
  GameObject* go = RequireSceneObject(ctx, args[0]);
  if (!go) return;
  RaycastHit hit;
  const glm::vec3 p = go->transform().position();
  // The ray starts at the object's origin and its mask holds the Ground layer alone, so colliders
  // on other layers in between do not stop it. Finding no ground is a normal answer, not a
  // failure.
  if (!Physics::Raycast(p, {0, -1, 0}, hit, Physics::Infinity, LayerMask::Bit(LayerMask::NameToLayer("Ground"))))
    return ctx.Result("no ground");
  // The ray points straight down, so the difference in y is the whole distance: an origin at y 1.5
  // over a hit at y 0.25 answers 1.25.
  ctx.Result(FloatToText(p.y - hit.point.y));
}

MIMBELU_SCENARIO_COMMAND(distance, "distance", "distance <object> <object>",
                         "how far apart the two objects' origins are, in units") {
  if (args.size() != 2) return ctx.Fail("usage: distance <object> <object>");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  // The objects are looked up one after the other, so when both are missing only the first is
  // reported.
  GameObject* a = RequireObject(ctx, *scene, args[0]);
  if (!a) return;
  GameObject* b = RequireObject(ctx, *scene, args[1]);
  if (!b) return;
  ctx.Result(FloatToText(glm::distance(a->transform().position(), b->transform().position())));
}

MIMBELU_SCENARIO_COMMAND(toys, "toys", "toys",
                         "every draggable toy of the scene: <path> moviendo=<bool> Velocidad=<speed> joined by "
                         "\"; \" (the baby chases a toy faster than 0.02), or \"none\"") {
  if (!args.empty()) return ctx.Fail("usage: toys");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  std::string out;
  for (const ObjetoArrastrable* toy : scene->FindObjectsOfType<ObjetoArrastrable>()) {
    if (!out.empty()) out += "; ";
    // Velocidad is the toy's own field, not the rigid body's velocity that `speed` reads, so the
    // two commands can differ for the same toy.
    out += fmt::format("{} moviendo={} Velocidad={}", toy->transform().Path(), Bool(toy->moviendo),
                       FloatToText(glm::length(toy->Velocidad)));
  }
  ctx.Result(out.empty() ? "none" : out);
}

MIMBELU_SCENARIO_COMMAND(throw_toy, "throw", "throw <object> <vx> <vy> <vz>",
                         "picks the toy up (EmpiezaAmover: refused while something else is dragged) and lets "
                         "it go (Sueltalo) moving at (vx, vy, vz) units per second; answers what `body` says "
                         "right after") {
  if (args.size() != 4) return ctx.Fail("usage: throw <object> <vx> <vy> <vz>");
  glm::vec3 v;
  // The numbers are parsed before the object is looked up, so a bad one fails with no toy picked
  // up. args[0] is the object, hence the + 1: `throw Toy 1 2 0` gives v = (1, 2, 0).
  for (int i = 0; i < 3; ++i)
    if (!ParseFloat(args[static_cast<size_t>(i) + 1], v[i])) return ctx.Fail("throw: vx, vy and vz are numbers");
  GameObject* go = RequireSceneObject(ctx, args[0]);
  if (!go) return;
  ObjetoArrastrable* toy = go->GetComponent<ObjetoArrastrable>();
  if (!toy) return ctx.Fail(args[0] + " is not a draggable toy (no ObjetoArrastrable)");
  toy->EmpiezaAmover();
  // moviendo tells whether the pick-up took. Returning here leaves Velocidad as it was and skips
  // Sueltalo for a toy that is not being dragged.
  if (!toy->moviendo) return ctx.Fail("throw: something else is being dragged");
  // What the last dragged frame would have measured.
  toy->Velocidad = v;
  // Must come after the assignment, so that the toy is let go with the chosen Velocidad already in
  // place. The command runs no frame, so the answer below is the body as Sueltalo left it.
  toy->Sueltalo();
  const Rigidbody* rb = go->GetComponent<Rigidbody>();
  ctx.Result(rb ? BodyAnswer(*go, *rb) : "no rigid body");
}

}  // namespace mimbelu
