// Runner commands of the vitals' debug overlay: open and close it with its key, and work its
// sliders and buttons with a pointer of its own (as in the window, where the overlay keeps the
// pointer over it from the game).
#include <algorithm>
#include <fmt/format.h>
#include <string>

#include "app/ScenarioCommand.h"
#include "engine/core/Scene.h"
#include "engine/core/Value.h"
#include "engine/input/Input.h"
#include "engine/ui/ImGuiOverlay.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

constexpr const char* kUsage = "usage: gui [on|off] | gui slide <Gordura|Tamanio|Cabezo> <value> | "
                               "gui hold <Llora|Rie|Duerme|Despierta> <frames>";

// The field each box shows.
const Guarded<float>* FieldOf(const ControlVariables& cv, const std::string& box) {
  if (box == "Gordura") return &cv.gordura;
  if (box == "Tamanio") return &cv.size;
  if (box == "Cabezo") return &cv.cabezon;
  return nullptr;
}

// Frames with the overlay's own pointer at `at`: one to hover, `held` with it down, one to lift.
void PointAndHold(ScenarioContext& ctx, ImGuiOverlay& overlay, glm::vec2 at, int held) {
  overlay.SetPointer(OverlayPointer{at, false});
  ctx.RunFrames(1);
  overlay.SetPointer(OverlayPointer{at, true});
  ctx.RunFrames(held);
  overlay.SetPointer(OverlayPointer{at, false});
  ctx.RunFrames(1);
  overlay.SetPointer(std::nullopt);
}

std::string Shown(const ImGuiOverlay& overlay) {
  std::string out;
  for (const char* box : {"Gordura", "Tamanio", "Cabezo"})
    if (const OverlayItem* item = overlay.Item(box)) out += (out.empty() ? "" : " | ") + item->text;
  return out.empty() ? "nothing drawn" : out;
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(gui, "gui", "gui [on|off|slide <box> <value>|hold <button> <frames>]",
                         "the vitals' debug overlay: whether it is open and what its boxes show; on/off "
                         "press its key (F1) when it differs; slide drags the Gordura, Tamanio or Cabezo "
                         "slider to a value (the nearest whole pixel; the ends are exact) and answers "
                         "the field; hold keeps Llora, Rie, Duerme or Despierta pressed for some frames") {
  Scene* scene = ctx.RequireScene();
  if (!scene) return;
  ControlVariables* cv = ControlVariables::instance;
  if (!cv) return ctx.Fail("no vitals object in the scene");
  ImGuiOverlay* overlay = scene->FindSystem<ImGuiOverlay>();
  if (args.empty()) {
    if (!cv->GUI) return ctx.Result("off");
    return ctx.Result("on: " + (overlay ? Shown(*overlay) : std::string("nothing drawn")));
  }
  const std::string& what = args[0];
  if (what == "on" || what == "off") {
    if (args.size() != 1) return ctx.Fail(kUsage);
    const bool want = what == "on";
    if (cv->GUI != want) {
      Input::SetKey(Key::F1, true);
      ctx.RunFrames(1);
      Input::SetKey(Key::F1, false);
      ctx.RunFrames(1);
    }
    if (cv->GUI != want) return ctx.Fail("F1 did not " + std::string(want ? "open" : "close") +
                                         " the overlay (no AtajoGUI in the scene?)");
    return ctx.Result(what);
  }
  if ((what != "slide" && what != "hold") || args.size() != 3) return ctx.Fail(kUsage);
  if (!cv->GUI || !overlay) return ctx.Fail("the overlay is closed (gui on)");

  if (what == "slide") {
    const Guarded<float>* field = FieldOf(*cv, args[1]);
    float value = 0;
    if (!field || !ParseFloat(args[2], value)) return ctx.Fail(kUsage);
    const OverlayItem* item = overlay->Item(args[1] + " slider");
    if (!item || !item->slider) return ctx.Fail("the overlay shows no slider " + args[1]);
    const float f = item->high > item->low ? (value - item->low) / (item->high - item->low) : 0.0f;
    // The ends are pressed past the track, so they give the exact end values.
    float x = item->trackLow + std::clamp(f, 0.0f, 1.0f) * (item->trackHigh - item->trackLow);
    if (f <= 0) x = item->min.x + 1;
    if (f >= 1) x = item->max.x - 1;
    PointAndHold(ctx, *overlay, {x, (item->min.y + item->max.y) / 2}, 1);
    return ctx.Result(FloatToText(*field));
  }
  int frames = 0;
  if (!ParseWhole(args[2], 1, 100000, frames)) return ctx.Fail("frames is a whole number from 1 to 100000");
  const OverlayItem* item = overlay->Item(args[1]);
  if (!item || item->slider || FieldOf(*cv, args[1])) return ctx.Fail("the overlay shows no button " + args[1]);
  PointAndHold(ctx, *overlay, (item->min + item->max) / 2.0f, frames);
  ctx.Result("released");
}

}  // namespace mimbelu
