// Runner commands of the catalogue: read a field of an item or room record as the game holds
// it now (run-time changes such as Comprado and Cantidad included), and rub an item over the
// baby. Feeding, level points and stars go through `call ControlVariables.<method>`:
//   call ControlVariables.alimentar 30          call ControlVariables.incrementaNivel 140
//   call ControlVariables.restaEstrellitas 50   call ControlVariables.AnuncioVistoNoStatic
#include <string>

#include "app/ScenarioCommand.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/EscenarioDatabase.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Project.h"
#include "engine/input/Input.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {
namespace {

// "biberon.Cantidad" -> ("biberon", "Cantidad"); ids hold no dots, so the last one splits.
bool SplitRecordField(const std::string& arg, std::string& id, std::string& field) {
  const size_t dot = arg.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == arg.size()) return false;
  id = arg.substr(0, dot);
  field = arg.substr(dot + 1);
  return true;
}

}  // namespace

MIMBELU_SCENARIO_COMMAND(item, "item", "item <id>.<field>",
                         "print a field of an item record (e.g. item potito.Cantidad, item biberon.MsgBebe)") {
  std::string id, field;
  if (args.size() != 1 || !SplitRecordField(args[0], id, field)) return ctx.Fail("usage: item <id>.<field>");
  if (!ctx.RequireScene()) return;
  if (!ItemsDatabase::instance) return ctx.Fail("the scene has no item catalogue (ItemsDatabase)");
  const auto record = ItemsDatabase::instance->FindByIDNoStatic(id);
  if (!record) return ctx.Fail("no item has the id \"" + id + "\"");
  std::string text;
  if (!ItemFieldText(*record, field, text)) return ctx.Fail("items have no field \"" + field + "\"");
  ctx.Result(text);
}

MIMBELU_SCENARIO_COMMAND(room, "room", "room <id>.<field>",
                         "print a field of a room record (e.g. room banio.Comprado, room cuna.presenteIZ)") {
  std::string id, field;
  if (args.size() != 1 || !SplitRecordField(args[0], id, field)) return ctx.Fail("usage: room <id>.<field>");
  if (!ctx.RequireScene()) return;
  if (!EscenarioDatabase::instance) return ctx.Fail("the scene has no scenario manager (EscenarioDatabase)");
  std::shared_ptr<EscenarioBaseItem> record;
  for (const auto& r : EscenarioDatabase::instance->items.items)
    if (r && r->id == id) { record = r; break; }
  if (!record) return ctx.Fail("no room has the id \"" + id + "\"");
  std::string text;
  if (!RoomFieldText(*record, field, text)) return ctx.Fail("rooms have no field \"" + field + "\"");
  ctx.Result(text);
}

MIMBELU_SCENARIO_COMMAND(rub, "rub", "rub <itemId> <frames> <speed>",
                         "rubs an item over the baby for n frames, the pointer moving <speed> screen widths per "
                         "frame, then releases it (feeding, level points and stars go through the real operations: "
                         "call ControlVariables.alimentar 30, .incrementaNivel 140, .RecompensaConEstrellas 5, "
                         ".restaEstrellitas 50, .SetEstrellas 100, .AnuncioVistoNoStatic)") {
  if (args.size() != 3) return ctx.Fail("usage: rub <itemId> <frames> <speed>");
  int frames = 0;
  float speed = 0;
  if (!ParseWhole(args[1], 0, 1000000, frames) || !ParseFloat(args[2], speed) || !(speed >= 0))
    return ctx.Fail("usage: rub <itemId> <frames> <speed> (frames 0 to 1000000, speed not negative)");
  if (!ctx.RequireScene()) return;
  if (!ItemsDatabase::instance || !ControlVariables::instance) return ctx.Fail("the scene has no catalogue or vitals");
  const auto item = ItemsDatabase::instance->FindByIDNoStatic(args[0]);
  if (!item) return ctx.Fail("no item has the id \"" + args[0] + "\"");
  // Headless runs have no window: measure speeds against the canvas's reference size.
  if (Screen::width() <= 0) Screen::SetSize(ProjectSettings::Get().canvasWidth, ProjectSettings::Get().canvasHeight);
  glm::vec2 p = Input::mousePosition();
  if (p.x == 0.0f) p.x = 1.0f;  // a zero coordinate reads as "no previous position"
  if (p.y == 0.0f) p.y = 1.0f;
  const float step = speed * static_cast<float>(Screen::width());
  for (int i = 0; i < frames; ++i) {
    ctx.RunFrames(1);
    // Back and forth along x, as a finger rubs.
    p.x += (i % 40 < 20 ? step : -step);
    Input::SetMousePosition(p);
    if (ControlVariables::instance) ControlVariables::instance->esteItemEstaSobreTi(*item);
  }
  if (ControlVariables::instance) ControlVariables::instance->limpiavariables();
}

}  // namespace mimbelu
