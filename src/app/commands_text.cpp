// Scenario runner command that reads the texts the player sees: `text <key>` answers the text of
// a key in the language in use, so a script can check a language file through the real game.
#include "app/ScenarioCommand.h"
#include "localization/LocalizationManager.h"

namespace mimbelu {

MIMBELU_SCENARIO_COMMAND(text, "text", "text <key>",
                         "the text of a key in the current language (\"\" when it has none); "
                         "switch with call LocalizationManager.SetCurrentID <id>") {
  if (args.size() != 1) return ctx.Fail("usage: text <key>");
  if (!ctx.RequireScene()) return;
  const std::string text = LocalizationManager::GetText(args[0]);
  ctx.Result(text.empty() ? "\"\"" : text);
}

}  // namespace mimbelu
