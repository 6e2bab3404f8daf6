// Scenario runner commands that look at the scene without changing it: where the main camera
// draws an object, its pose, its children, a material property, the animator controller it
// runs, its pending delayed calls, and what the debug log said. Objects are named by tag, name
// or path, as `find` names them.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ScenarioCommand.h"
#include "app/ScenarioObjects.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Project.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace mimbelu {

// Answers questions about scene objects as short text. The object commands take the same path:
// check the arguments, require a scene, look the object up with RequireObject, which reports a
// missing one, then read its state and format it. MainCameraScreenPoint gives no value both when
// there is no main camera and when the point is not in front of it, so a caller that must tell
// these apart has to check the camera itself. `log` needs no scene, and it empties the captured
// lines it counts.
std::optional<glm::vec3> MainCameraScreenPoint(const glm::vec3& world) {
  const Camera* cam = Camera::main();
  if (!cam) return std::nullopt;
  const glm::vec3 s = cam->WorldToScreenPoint(world);
  // Written as a negated comparison so that a NaN depth is rejected together with zero and
  // negative ones.
  if (!(s.z > 0.0f)) return std::nullopt;
  return s;
}

namespace {

// Short, stable numbers: float noise such as 89.99999 or -0 would make answers flicker.
std::string Num(float v, int decimals) {
  // With two decimals 89.99999 becomes 9000 / 100 = 90, is printed as "90.00" and is trimmed to
  // "90".
  const double scale = std::pow(10.0, decimals);
  double r = std::round(static_cast<double>(v) * scale) / scale;
  if (r == 0.0) r = 0.0;  // no "-0"
  std::string s = fmt::format("{:.{}f}", r, decimals);
  // Zeros are trimmed only after a decimal point; without this test "100" printed with no decimals
  // would shrink to "1".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

// Reads N consecutive floats starting at v, so the caller must pass the first component of a
// vector with at least N of them.
template <int N>
std::string Vec(const float* v, int decimals) {
  std::string s = "(";
  for (int i = 0; i < N; ++i) s += (i ? ", " : "") + Num(v[i], decimals);
  return s + ")";
}

GameObject* RequireObject(ScenarioContext& ctx, Scene& scene, const std::string& what) {
  GameObject* go = FindSceneObject(scene, what);
  if (!go) ctx.Fail("no object " + what + " (by tag, name or path)");
  return go;
}

std::string LayerName(int layer) {
  const std::string name = LayerMask::LayerToName(layer);
  return name.empty() ? std::to_string(layer) : name;
}

// The name is used if there is one, then the path. Callers that want the path, as `material` does
// for textures, pass an empty name.
std::string AssetName(const Asset* a, const std::string& name) {
  if (!a) return "none";
  if (!name.empty()) return name;
  return a->path.empty() ? "(unnamed)" : a->path;
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(screen, "screen", "screen <object>",
                         "where the main camera draws the object's origin: x y in pixels from the bottom-left "
                         "and depth= its distance in front of the camera, or \"behind\"") {
  if (args.size() != 1) return ctx.Fail("usage: screen <object>");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  GameObject* go = RequireObject(ctx, *scene, args[0]);
  if (!go) return;
  // Checked here because MainCameraScreenPoint would give no value for a missing camera too, and
  // that would be answered as "behind".
  if (!Camera::main()) return ctx.Fail("the scene has no main camera");
  const auto s = MainCameraScreenPoint(go->transform().position());
  if (!s) return ctx.Result("behind");
  ctx.Result(fmt::format("{} {} depth={}", Num(s->x, 1), Num(s->y, 1), Num(s->z, 3)));
}

MIMBELU_SCENARIO_COMMAND(pose, "pose", "pose <object>",
                         "the object's world position, Euler angles (degrees) and scale, and its layer") {
  if (args.size() != 1) return ctx.Fail("usage: pose <object>");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  GameObject* go = RequireObject(ctx, *scene, args[0]);
  if (!go) return;
  const Transform& t = go->transform();
  const glm::vec3 p = t.position(), e = t.eulerAngles(), s = t.lossyScale();
  ctx.Result(fmt::format("position={} euler={} scale={} layer={}", Vec<3>(&p[0], 3), Vec<3>(&e[0], 2),
                         Vec<3>(&s[0], 3), LayerName(go->layer)));
}

MIMBELU_SCENARIO_COMMAND(children, "children", "children <object>",
                         "the object's direct children in order, each with its own active switch, or \"none\"") {
  if (args.size() != 1) return ctx.Fail("usage: children <object>");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  GameObject* go = RequireObject(ctx, *scene, args[0]);
  if (!go) return;
  std::string out;
  for (const Transform* child : go->transform().children()) {
    const GameObject& c = child->gameObject();
    // An object that is no longer alive can still be in the list of children, so it is skipped.
    if (!c.IsAlive()) continue;
    // activeSelf is the child's own switch: a child of an inactive parent can still show as
    // active.
    out += (out.empty() ? "" : ", ") + c.name + (c.activeSelf() ? " (active)" : " (inactive)");
  }
  ctx.Result(out.empty() ? "none" : out);
}

MIMBELU_SCENARIO_COMMAND(material, "material", "material <object> <slot> <property>",
                         "a property of the material in a renderer slot (the object's renderer, else the first "
                         "below it): a texture as its resource path and scale=, a colour as (r, g, b, a), a "
                         "number, or \"none\"") {
  if (args.size() != 3) return ctx.Fail("usage: material <object> <slot> <property>");
  int slot = 0;
  // The limit of 1000 just bounds the parsing; the number of slots the renderer really has is
  // checked below.
  if (!ParseWhole(args[1], 0, 1000, slot)) return ctx.Fail("slot is a whole number from 0");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  GameObject* go = RequireObject(ctx, *scene, args[0]);
  if (!go) return;
  const Renderer* r = go->GetComponent<Renderer>();
  if (!r) r = go->GetComponentInChildren<Renderer>(true);
  if (!r) return ctx.Fail(args[0] + " has no renderer");
  // The slots as drawn: instanced copies replace the authored ones in place.
  const auto& mats = r->sharedMaterials;
  if (static_cast<size_t>(slot) >= mats.size())
    return ctx.Fail(fmt::format("{} has {} material slot(s)", r->gameObject().name, mats.size()));
  const Material* m = mats[static_cast<size_t>(slot)].get();
  const std::string& prop = args[2];
  // An empty slot and a property the material does not hold both answer "none".
  if (!m) return ctx.Result("none");
  // Textures are searched first, then colours, then numbers, so a name present in more than one
  // map is answered from the first.
  if (const auto it = m->textures().find(prop); it != m->textures().end()) {
    const Texture* tex = it->second.texture.get();
    const glm::vec2 s = it->second.scale;
    return ctx.Result(fmt::format("{} scale={}", AssetName(tex, ""), Vec<2>(&s[0], 3)));
  }
  if (const auto it = m->colors().find(prop); it != m->colors().end())
    return ctx.Result(Vec<4>(&it->second[0], 3));
  if (const auto it = m->floats().find(prop); it != m->floats().end()) return ctx.Result(Num(it->second, 4));
  ctx.Result("none");
}

MIMBELU_SCENARIO_COMMAND(controller, "controller", "controller <object>",
                         "the animator controller the object's animator (or the first below it) runs, outermost "
                         "first: each override with its replaced slots [slot=clip, ...], \" > \" the one it wraps") {
  if (args.size() != 1) return ctx.Fail("usage: controller <object>");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  GameObject* go = RequireObject(ctx, *scene, args[0]);
  if (!go) return;
  const Animator* a = go->GetComponent<Animator>();
  if (!a) a = go->GetComponentInChildren<Animator>(true);
  if (!a) return ctx.Fail(args[0] + " has no Animator");
  std::string out;
  const RuntimeAnimatorController* c = a->controller().get();
  // A chain that wraps itself cannot be built through the API, but never loop on one.
  for (int depth = 0; c && depth < 64; ++depth) {
    // Each pass adds one controller and moves to the one it wraps, giving for example "outer
    // [Idle=Wave] > base".
    out += (out.empty() ? "" : " > ") + AssetName(c, c->name);
    const auto* ov = dynamic_cast<const AnimatorOverrideController*>(c);
    // A controller that is not an override wraps nothing, so it ends the chain.
    if (!ov) break;
    std::string slots;
    for (const auto& [slot, clip] : ov->overrides())
      slots += (slots.empty() ? "" : ", ") + slot + "=" + (clip ? AssetName(clip.get(), clip->name) : "none");
    out += " [" + slots + "]";
    c = ov->runtimeAnimatorController().get();
  }
  ctx.Result(out.empty() ? "none" : out);
}

MIMBELU_SCENARIO_COMMAND(pending, "pending", "pending <object> [method]",
                         "how many delayed calls (Invoke) of the object's components are still to run, of one "
                         "method or of all") {
  if (args.empty() || args.size() > 2) return ctx.Fail("usage: pending <object> [method]");
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  GameObject* go = RequireObject(ctx, *scene, args[0]);
  if (!go) return;
  // A null method name makes the count cover all the delayed calls of each component.
  const std::string* method = args.size() == 2 ? &args[1] : nullptr;
  size_t n = 0;
  for (const auto& c : go->components()) n += scene->PendingInvokes(*c, method);
  ctx.Result(std::to_string(n));
}

MIMBELU_SCENARIO_COMMAND(log, "log", "log <text>",
                         "how many debug-log lines containing the text were written since the last log command "
                         "(or since the run started); every log command starts a new count") {
  if (args.empty()) return ctx.Fail("usage: log <text>");
  // The capture belongs to the runner and may be absent; that is a failure, since an answer of 0
  // would wrongly say the text was not logged.
  Log::Capture* lines = ctx.logLines();
  if (!lines) return ctx.Fail("this runner does not collect the debug log");
  std::string text;
  for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
  int n = 0;
  // Lines are counted, not occurrences: a line that contains the text twice adds one.
  for (const LogLine& l : lines->Lines())
    if (l.text.find(text) != std::string::npos) ++n;
  // The whole capture is emptied, including lines that did not match. Two checks on the same
  // stretch of the log therefore cannot follow one another: the second would count from here. The
  // failures above return earlier and leave the lines in place.
  lines->Clear();
  ctx.Result(std::to_string(n));
}

}  // namespace mimbelu
