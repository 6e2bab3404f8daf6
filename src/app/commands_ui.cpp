// Scenario commands for the interface: read widgets, and tap, press, drag, move, hover and type
// through the real input and event system, one frame at a time. Points are screen pixels, origin
// at the bottom-left; an object path names the widget's centre, or for an object of the world
// the point where the main camera draws its origin.
#include <optional>

#include <fmt/format.h>

#include "app/ScenarioCommand.h"
#include "app/ScenarioObjects.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace mimbelu {

// Resolves a "<bar>#<itemId>" path to the tile attached to that record's slot; set by the bar
// commands. False with `error` set when the path names no tile in view.
bool (*g_barTilePath)(Scene& scene, const std::string& path, GameObject*& out, std::string& error) = nullptr;

namespace {

// The finger the commands hold down between `press` and `release`.
std::optional<glm::vec2> g_held;
// Written by SetFinger and `hover`, and read by `over` when it gets no coordinates. It outlives
// the lift of the finger, unlike g_held, and is (0, 0) until a command has pointed somewhere.
glm::vec2 g_last{0.0f};

// An object by its path from a root ("Canvas/Panel/Boton") or by the end of its path ("Boton"),
// active or not.
GameObject* FindByEndOfPath(Scene& scene, const std::string& path) {
  // Holds the first match by ending while the loop goes on, because a full path found later must
  // still win. When several objects share the ending, the first in AllObjects order is answered.
  GameObject* suffixMatch = nullptr;
  for (GameObject* go : scene.AllObjects()) {
    const std::string full = go->transform().Path();
    if (full == path || full == "/" + path) return go;
    // The character before the ending must be a slash, so that whole names match: "Boton" fits
    // "/Canvas/Boton" (13 characters, ending at index 8, slash at 7) but not "/Canvas/MiBoton".
    // Requiring a strictly longer path keeps that index from going below zero.
    if (!suffixMatch && full.size() > path.size() && full.compare(full.size() - path.size(), path.size(), path) == 0 &&
        full[full.size() - path.size() - 1] == '/')
      suffixMatch = go;
  }
  return suffixMatch;
}

// An object path, or a bar tile "<bar>#<itemId>"; null with the reason reported on failure.
GameObject* FindByPath(ScenarioContext& ctx, Scene& scene, const std::string& path) {
  // Without the hook installed, a path with '#' falls through and is looked up as an ordinary
  // object.
  if (path.find('#') != std::string::npos && g_barTilePath) {
    GameObject* go = nullptr;
    std::string error;
    // A true answer with no object counts as a failure too, so callers never get null without a
    // reported reason; the generic message covers an empty error.
    if (!g_barTilePath(scene, path, go, error) || !go) {
      ctx.Fail(error.empty() ? "no tile " + path : error);
      return nullptr;
    }
    return go;
  }
  GameObject* go = FindByEndOfPath(scene, path);
  // The path rule goes first, so an object whose path ends this way wins over what FindSceneObject
  // would find for the same text.
  if (!go) go = FindSceneObject(scene, path);
  if (!go) ctx.Fail("no object " + path);
  return go;
}

// Two coordinates at args[i] and args[i + 1].
bool ReadXY(const std::vector<std::string>& args, size_t i, glm::vec2& out) {
  // Safe to call past the end of args: the bound is checked before either element is read. On
  // failure out.x may already be overwritten, so callers must not use `out` after false.
  return i + 1 < args.size() && ParseFloat(args[i], out.x) && ParseFloat(args[i + 1], out.y);
}

// Reads a point at args[i]: "x y" or an object path; advances i. Answers kPoint, kMissing (the
// caller prints its usage) or kReported (a bad path, already reported).
enum PointRead { kPoint, kMissing, kReported };
// Coordinates are tried before a path, and i moves by 2 or 1 accordingly, so points can be read in
// a row. For `drag A 30 40 5` the first call takes A (i = 1), the second takes (30, 40) (i = 3),
// and 5 is left as the steps. On kMissing and kReported i stays where it was.
PointRead ReadPoint(ScenarioContext& ctx, Scene& scene, const std::vector<std::string>& args, size_t& i, glm::vec2& out) {
  if (i >= args.size()) return kMissing;
  if (ReadXY(args, i, out)) {
    i += 2;
    return kPoint;
  }
  GameObject* go = FindByPath(ctx, scene, args[i]);
  if (!go) return kReported;
  // The lookup also finds inactive objects, which `ui` needs in order to describe them; a point to
  // touch is refused here instead.
  if (!go->activeInHierarchy()) {
    ctx.Fail(args[i] + " is not active");
    return kReported;
  }
  // An interface object has a RectTransform and so a rectangle on screen. Anything else is placed
  // through the main camera, which may give no point at all.
  if (auto* rt = dynamic_cast<RectTransform*>(&go->transform())) {
    out = rt->ScreenRect().center();
  } else {
    const auto s = MainCameraScreenPoint(go->transform().position());
    if (!s) {
      ctx.Fail(args[i] + " is not in front of the main camera");
      return kReported;
    }
    out = {s->x, s->y};
  }
  ++i;
  return kPoint;
}

std::string PairText(glm::vec2 v) { return fmt::format("({}, {})", FloatToText(v.x), FloatToText(v.y)); }

std::string RectText(const Rect& r) { return fmt::format("({}, {}, {}, {})", FloatToText(r.x), FloatToText(r.y), FloatToText(r.width), FloatToText(r.height)); }

// Asks the event system for the hits at that moment and keeps their order. The answer depends on
// when it is called, so each command picks the moment: before the touch in `tap` and `press`, just
// before the lift in `drag`.
std::string UnderPointer(Scene& scene, glm::vec2 p) {
  std::string s;
  for (const auto& hit : scene.System<EventSystem>().RaycastAll(p))
    if (hit.gameObject) s += (s.empty() ? "" : ", ") + hit.gameObject->transform().Path();
  return s.empty() ? "nothing" : s;
}

// Only sets the input; nothing reacts until the caller runs a frame, so each phase needs its own
// RunFrames. SetTouches gets a list of one, and the id is 0 in every call, so Began, Moved and
// Ended belong to the same finger.
void SetFinger(glm::vec2 p, TouchPhase phase, glm::vec2 delta = {0, 0}) {
  Touch t;
  t.fingerId = 0;
  t.position = p;
  t.deltaPosition = delta;
  t.phase = phase;
  Input::SetTouches({t});
  g_last = p;
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(ui, "ui", "ui <path>",
                         "an interface object: its text, value, active and interactable state, screen "
                         "rectangle (x, y, width, height in pixels from the bottom-left), colour, "
                         "enabled, anchored position, size (interface units) and sprite; <bar>#<id> "
                         "names the tile of that record in a bar") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  if (args.size() != 1) return ctx.Fail("usage: ui <path>");
  GameObject* go = FindByPath(ctx, *scene, args[0]);
  if (!go) return;
  std::string out;
  std::string text;
  bool hasText = false;
  // The field's own text goes first; the search through children would answer whichever Text it
  // met there. That last search is what gives a button its label, and its true argument is there
  // to take in inactive children.
  if (auto* f = go->GetComponent<InputField>()) {
    text = f->text();
    hasText = true;
  } else if (auto* t = go->GetComponent<Text>()) {
    text = t->text;
    hasText = true;
  } else if (auto* child = go->GetComponentInChildren<Text>(true)) {
    text = child->text;
    hasText = true;
  }
  // An empty text still prints as text="", while an object with no text widget has no text entry
  // at all, so a script can tell the two apart.
  if (hasText) out += "text=\"" + text + "\" ";
  if (auto* s = go->GetComponent<Slider>()) out += "value=" + FloatToText(s->value()) + " ";
  else if (auto* b = go->GetComponent<Scrollbar>()) out += "value=" + FloatToText(b->value()) + " ";
  // This is the state in the hierarchy, so an object under an inactive parent reads false even if
  // it is switched on itself.
  out += std::string("active=") + (go->activeInHierarchy() ? "true" : "false");
  if (auto* sel = go->GetComponent<Selectable>())
    out += std::string(" interactable=") + (sel->interactable ? "true" : "false");
  auto* rt = dynamic_cast<RectTransform*>(&go->transform());
  // World objects have no RectTransform, so their answer leaves out rect, pos and size.
  if (rt) out += " rect=" + RectText(rt->ScreenRect());
  // The object's own graphic (an image before a text), else its selectable, says colour and enabled.
  Graphic* g = go->GetComponent<Image>();
  if (!g) g = go->GetComponent<Graphic>();
  if (g) {
    const Color& c = g->color;
    out += fmt::format(" color=({}, {}, {}, {})", FloatToText(c.r), FloatToText(c.g), FloatToText(c.b), FloatToText(c.a));
  }
  if (g) out += std::string(" enabled=") + (g->enabled() ? "true" : "false");
  else if (auto* sel = go->GetComponent<Selectable>()) out += std::string(" enabled=") + (sel->enabled() ? "true" : "false");
  if (rt) out += " pos=" + PairText(rt->anchoredPosition) + " size=" + PairText(rt->rect().size());
  // Three cases: no sprite prints none, a sprite with an empty path prints (made), and any other
  // prints its path.
  if (auto* img = go->GetComponent<Image>())
    out += " sprite=" + (!img->sprite ? std::string("none") : img->sprite->path.empty() ? std::string("(made)") : img->sprite->path);
  ctx.Result(out);
}

MIMBELU_SCENARIO_COMMAND(resize, "resize", "resize <w> <h>",
                         "the screen size in pixels the interface lays out for (headless too); runs one "
                         "frame") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  int w = 0, h = 0;
  if (args.size() != 2 || !ParseWhole(args[0], 1, 16384, w) || !ParseWhole(args[1], 1, 16384, h))
    return ctx.Fail("usage: resize <w> <h> (whole pixels from 1 to 16384)");
  Screen::SetSize(w, h);
  // The canvases are told after Screen holds the new size and before the frame runs, so that frame
  // already works with the new layout.
  for (Canvas* c : scene->FindObjectsOfType<Canvas>()) c->ApplyScreen(w, h);
  ctx.RunFrames(1);
  ctx.Result(fmt::format("{}x{}", Screen::width(), Screen::height()));
}

// The single point of a command (a widget path or x y); false when it failed (already reported).
static bool ReadOnlyPoint(ScenarioContext& ctx, Scene& scene, const std::vector<std::string>& args, const char* usage,
                          glm::vec2& p) {
  size_t i = 0;
  const PointRead read = ReadPoint(ctx, scene, args, i, p);
  if (read == kReported) return false;
  // Arguments left over after the point are a usage error: `tap 10 20` ends with i = 2 and passes,
  // `tap 10 20 5` stops at 2 of 3. A lone `tap 10` is no pair, so it is looked up as an object
  // named 10.
  if (read == kMissing || i != args.size()) {
    ctx.Fail(usage);
    return false;
  }
  return true;
}

MIMBELU_SCENARIO_COMMAND(tap, "tap", "tap <path|x y>",
                         "touches and lifts one finger at a widget's centre or a point (two frames); "
                         "answers what was under the finger, topmost first") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  glm::vec2 p;
  if (!ReadOnlyPoint(ctx, *scene, args, "usage: tap <path|x y>", p)) return;
  // Read before the finger goes down, since the tap may close or move what it touches.
  const std::string under = UnderPointer(*scene, p);
  // Down and up get a frame each; set together, the second SetFinger would replace the first
  // before any frame saw it.
  SetFinger(p, TouchPhase::Began);
  ctx.RunFrames(1);
  SetFinger(p, TouchPhase::Ended);
  ctx.RunFrames(1);
  g_held.reset();
  ctx.Result(under);
}

MIMBELU_SCENARIO_COMMAND(press, "press", "press <path|x y>",
                         "puts one finger down at a widget's centre or a point and keeps it down (see "
                         "drag and release); answers what is under it") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  glm::vec2 p;
  if (!ReadOnlyPoint(ctx, *scene, args, "usage: press <path|x y>", p)) return;
  const std::string under = UnderPointer(*scene, p);
  SetFinger(p, TouchPhase::Began);
  ctx.RunFrames(1);
  // Keeps the finger for `move`, `drag` and `release`, which act on this point in later commands.
  g_held = p;
  ctx.Result(under);
}

MIMBELU_SCENARIO_COMMAND(release, "release", "release",
                         "lifts the finger that press put down (one frame)") {
  if (!ctx.RequireScene()) return;
  // Without this check the dereference below would read an empty optional.
  if (!g_held) return ctx.Fail("no finger is down (use press)");
  SetFinger(*g_held, TouchPhase::Ended);
  ctx.RunFrames(1);
  g_held.reset();
  ctx.Result("released");
}

MIMBELU_SCENARIO_COMMAND(drag, "drag", "drag <from path|x y> <to path|x y> [steps]",
                         "drags one finger in a straight line over `steps` frames (default 10) and lifts "
                         "it; a finger held by press is moved from where it is; answers what is under the "
                         "end point") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  size_t i = 0;
  glm::vec2 from, to;
  PointRead read = ReadPoint(ctx, *scene, args, i, from);
  if (read == kPoint) read = ReadPoint(ctx, *scene, args, i, to);
  if (read == kReported) return;
  if (read == kMissing) return ctx.Fail("usage: drag <from path|x y> <to path|x y> [steps]");
  // Used when no argument is left after the two points. The next check refuses 0, which also keeps
  // the division in the loop from dividing by zero.
  int steps = 10;
  if (i < args.size()) {
    if (!ParseWhole(args[i], 1, 10000, steps)) return ctx.Fail("steps is a whole number from 1 to 10000");
    ++i;
  }
  if (i != args.size()) return ctx.Fail("usage: drag <from path|x y> <to path|x y> [steps]");
  glm::vec2 at = from;
  // A finger already down must not begin again, so it is moved to the start point in one frame of
  // its own: held at (10, 10) with a start at (40, 10), it reports a delta of (30, 0). If it is
  // there already, that frame is skipped.
  if (g_held) {
    at = *g_held;
    if (at != from) {
      SetFinger(from, TouchPhase::Moved, from - at);
      ctx.RunFrames(1);
      at = from;
    }
  } else {
    SetFinger(from, TouchPhase::Began);
    ctx.RunFrames(1);
  }
  for (int s = 1; s <= steps; ++s) {
    // Each point is computed from the start rather than added to the last one, so rounding does
    // not pile up. From (0, 0) to (100, 0) in 4 steps it visits x = 25, 50, 75 and 100, each with
    // a delta of 25. The cast keeps s / steps from being an integer division.
    const glm::vec2 p = from + (to - from) * (static_cast<float>(s) / steps);
    SetFinger(p, TouchPhase::Moved, p - at);
    at = p;
    ctx.RunFrames(1);
  }
  // Read while the finger is still down, because the drop may change what lies there.
  const std::string under = UnderPointer(*scene, to);
  SetFinger(to, TouchPhase::Ended);
  ctx.RunFrames(1);
  // The lift ends a finger that `press` put down as well, so a later `release` fails until the
  // next `press`.
  g_held.reset();
  ctx.Result(under);
}

MIMBELU_SCENARIO_COMMAND(move, "move", "move <path|x y> [steps]",
                         "moves the finger that press put down in a straight line over `steps` frames "
                         "(default 10) without lifting it; answers what is under it at the end") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  size_t i = 0;
  glm::vec2 to;
  const PointRead read = ReadPoint(ctx, *scene, args, i, to);
  if (read == kReported) return;
  if (read == kMissing) return ctx.Fail("usage: move <path|x y> [steps]");
  int steps = 10;
  if (i < args.size()) {
    if (!ParseWhole(args[i], 1, 10000, steps)) return ctx.Fail("steps is a whole number from 1 to 10000");
    ++i;
  }
  if (i != args.size()) return ctx.Fail("usage: move <path|x y> [steps]");
  // Unlike `drag`, this command never puts a finger down itself; it needs one left by `press`.
  if (!g_held) return ctx.Fail("no finger is down (use press)");
  const glm::vec2 from = *g_held;
  glm::vec2 at = from;
  for (int s = 1; s <= steps; ++s) {
    const glm::vec2 p = from + (to - from) * (static_cast<float>(s) / steps);
    SetFinger(p, TouchPhase::Moved, p - at);
    at = p;
    // Follows the finger at every step, so the next `move`, `drag` or `release` carries on from
    // where it is now and not from where `press` put it.
    g_held = p;
    ctx.RunFrames(1);
  }
  ctx.Result(UnderPointer(*scene, to));
}

MIMBELU_SCENARIO_COMMAND(hover, "hover", "hover <x y> [frames]",
                         "puts the mouse at a point with no button and no finger down for `frames` frames "
                         "(default 1); answers what is under it") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  glm::vec2 p;
  int frames = 1;
  // The count is checked first, so args[2] is read only when there are three. Only coordinates are
  // accepted here, not an object path.
  if (args.size() < 2 || args.size() > 3 || !ReadXY(args, 0, p) ||
      (args.size() == 3 && !ParseWhole(args[2], 1, 100000, frames)))
    return ctx.Fail("usage: hover <x y> [frames] (frames from 1 to 100000)");
  // Clearing the touches below would drop a held finger without an Ended phase while g_held still
  // named it.
  if (g_held) return ctx.Fail("a finger is down (use release first)");
  Input::SetTouches({});
  for (int b = 0; b < 3; ++b) Input::SetMouseButton(b, false);
  Input::SetMousePosition(p);
  // The mouse does not go through SetFinger, so the point for `over` is stored by hand.
  g_last = p;
  ctx.RunFrames(frames);
  ctx.Result(UnderPointer(*scene, p));
}

MIMBELU_SCENARIO_COMMAND(type, "type", "type <text>",
                         "types UTF-8 text (one frame) into the input field that has the keyboard; "
                         "answers that field's text") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  if (args.empty()) return ctx.Fail("usage: type <text>");
  std::string text;
  // Joins the arguments with single spaces: `hola` and `mundo` are typed as "hola mundo".
  for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
  Input::AddText(text);
  ctx.RunFrames(1);
  GameObject* sel = scene->System<EventSystem>().currentSelectedGameObject();
  auto* field = sel ? sel->GetComponent<InputField>() : nullptr;
  // The selected object may be none, have no InputField, or have one without focus; then every
  // field of the scene is searched for a focused one.
  if (!field || !field->isFocused()) {
    for (InputField* f : scene->FindObjectsOfType<InputField>())
      if (f->isFocused()) field = f;
  }
  if (!field || !field->isFocused()) return ctx.Fail("no input field has the keyboard (tap one first)");
  ctx.Result("\"" + field->text() + "\"");
}

MIMBELU_SCENARIO_COMMAND(over, "over", "over [x y]",
                         "every interface object under the last point the commands touched (or x y), "
                         "topmost first") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  glm::vec2 p = g_last;
  // Coordinates replace the remembered point for this answer only; g_last is not changed.
  if (!args.empty() && (args.size() != 2 || !ReadXY(args, 0, p))) return ctx.Fail("usage: over [x y]");
  ctx.Result(UnderPointer(*scene, p));
}

}  // namespace mimbelu
