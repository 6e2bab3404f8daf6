#pragma once
// ShopManager: the shop, one per scene. It holds the item shown in the item purchase panel and
// performs the two item purchases: with stars, and ahead of the level (the buy-now purchase,
// which pays for the missing levels). Rooms are bought by EscenarioDatabase::BuyEscenario.
//
//   ShopManager::SetCurrentItem(item);    // the panel shows an item (none empties it)
//   ShopManager::ComprarConEstrellas();   // the panel's buy button
//   ShopManager::ComprarConPasoDeNivel(); // the item unlock panel's buy-now button
//
// No purchase can raise the star balance: a price below 0 means "not for sale", the buy-now
// surcharge is only added while the item is level-locked, and a bought non-consumable is never
// charged again. Which items are usable, offered or level-locked is InterfazBaseItem's
// (Usable, EnTienda, BloqueadoPorNivel), shared with the bars and the panels.
#include <memory>
#include <string>

#include "catalogue/InterfazBaseItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneInstance.h"

namespace mimbelu {

class ControlVariables;
class EscenarioDatabase;

// The first shop created stays the one the fronts use.
class ShopManager : public Component, public SceneInstance<ShopManager, InstanceRule::FirstWins> {
  MIMBELU_COMPONENT(ShopManager, Component)

  Ref<GameObject> dumitiendaAtt;                    // tagged "dumitienda": the preview holder
  std::shared_ptr<InterfazBaseItem> currentItem;    // the item on show; target of the purchases
  Ref<GameObject> bebe;                             // tagged "BebeGeometria"
  Ref<ControlVariables> ControlVariablesAtt;        // stars are paid through it
  Ref<EscenarioDatabase> sistemaescenariosAtt;      // on the object tagged "SistemaEscenarios"

  static void SetCurrentItem(const std::shared_ptr<InterfazBaseItem>& it);
  void SetCurrentItemNoStatic(const std::shared_ptr<InterfazBaseItem>& it);
  static std::shared_ptr<InterfazBaseItem> GetCurrentItem();  // none without a shop

  // Buys the current item with stars; nothing without a shop.
  static void ComprarConEstrellas();
  void ComprarConEstrellasNoStatic();
  // Buys the current item ahead of the level; nothing without a shop.
  static void ComprarConPasoDeNivel();
  void ComprarConPasoDeNivelNoStatic();

  // The bars refilled after a purchase; `sacariz` says whether the left bar comes out.
  void refresca(bool sacariz);
  // The preview removed and the current item cleared.
  void limpiaSlots();

  // The buy-now price of `item` for the player now: its price plus the shop rate for each
  // missing level while it is level-locked (just its price otherwise); -1 when it is not for
  // sale. Never below 0 otherwise; a sum beyond the int range is capped (nobody can pay it).
  static int PrecioPasoDeNivel(const InterfazBaseItem& item);

  // What the runner calls by name: the record with that id (an unknown id clears the item).
  void SetCurrentItemDeId(const std::string& id);
  std::string GetCurrentItemId() const;  // "none" when nothing is on show

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

private:
  // Finds the collaborators by tag (again at start: some are created after the shop).
  void BuscaColaboradores();
  // Whether `item` can be bought at all now, logging why not.
  bool SePuedeComprar(const InterfazBaseItem& item, const char* compra) const;
};

}  // namespace mimbelu
