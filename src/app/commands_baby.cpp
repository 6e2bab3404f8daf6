// Runner commands of the baby controller: applying an item as a tile dragged into the play area.
#include <string>
#include <vector>

#include "app/CarriedAnswer.h"
#include "app/ScenarioCommand.h"
#include "baby/Bebe.h"
#include "catalogue/ItemsDatabase.h"

namespace mimbelu {

MIMBELU_SCENARIO_COMMAND(take, "take", "take <itemId>",
                         "applies an item as a tile dragged into the play area does "
                         "(Bebe.EjecutaOnClickItemStatic), then answers like carried: take <itemId> = <itemId> "
                         "object=<path> layer=<layer>, or none") {
  if (args.size() != 1) return ctx.Fail("usage: take <itemId>");
  if (!ctx.RequireScene()) return;
  if (!Bebe::instance) return ctx.Fail("the scene has no baby controller (Bebe)");
  if (!ItemsDatabase::instance || !ItemsDatabase::instance->FindByIDNoStatic(args[0]))
    return ctx.Fail("no item has the id \"" + args[0] + "\"");
  Bebe::EjecutaOnClickItemStatic(args[0]);
  ctx.Result(CarriedAnswer());
}

}  // namespace mimbelu
