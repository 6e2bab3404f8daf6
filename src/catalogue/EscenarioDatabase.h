#pragma once
// EscenarioDatabase: the scenario (room) manager, on the object tagged "SistemaEscenarios".
// Others reach it through its static fronts, which do nothing without an instance:
//   if (EscenarioDatabase::bombillaEncendida) ...   // the room light (read by the vitals)
//   EscenarioDatabase::RefrescaStatic();             // refill the bars after a level rise
// For now it holds the light and the refresh entry point; the room list, switching and the
// bars come with the catalogue.
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/EscenarioBaseItem.h"
#include "engine/core/Component.h"
#include "engine/core/SceneInstance.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

// The first scenario manager created stays the one the fronts use.
class EscenarioDatabase : public Component, public SceneInstance<EscenarioDatabase, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(EscenarioDatabase, Component)

  // The room light is on (class-wide, like the light itself).
  static bool bombillaEncendida;

  // The room list in authored order ("items": "catalogue" in a prefab reads the catalogue's rooms).
  DropItems items;

  // How many times the bars were asked to refill (nothing to fill until the catalogue exists).
  int refrescos = 0;

  // The current room; none until room switching chooses one.
  std::shared_ptr<EscenarioBaseItem> item;
  static std::shared_ptr<EscenarioBaseItem> GetCurrent();  // none without an instance
  std::shared_ptr<EscenarioBaseItem> GetCurrentNoEstatic() const { return item; }

  static void RefrescaStatic();
  void refresca();

  // The same stored-date helpers as the vitals (one implementation behind both).
  static void SalvaFecha(std::string_view key, const DateTime& valor);
  static DateTime RecuperaFecha(std::string_view key);

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace mimbelu
