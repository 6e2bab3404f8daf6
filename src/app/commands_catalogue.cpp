// Runner commands of the catalogue: read a field of an item or room record as the game holds
// it now (run-time changes such as Comprado and Cantidad included). Rubbing an item over the
// baby is `rub` (commands_pointer.cpp); feeding, level points and stars go through
// `call ControlVariables.<method>`:
//   call ControlVariables.alimentar 30          call ControlVariables.incrementaNivel 140
//   call ControlVariables.restaEstrellitas 50   call ControlVariables.AnuncioVistoNoStatic
#include <string>

#include "app/ScenarioCommand.h"
#include "catalogue/CatalogueFile.h"
#include "catalogue/EscenarioDatabase.h"
#include "catalogue/ItemsDatabase.h"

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

}  // namespace mimbelu
