/*
 * Carries out item purchases on the one record currently on show. Each purchase checks that the
 * item is on sale, takes the stars, and only then changes the record, saves it and refreshes the
 * bars, so a refused payment leaves the item as it was. Consumables gain stock and stay on show,
 * while other items are marked as bought and clear the panel. The static entry points forward to
 * the claimed instance and do nothing without one.
 */
#include "catalogue/ShopManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "audio/Sonidos.h"
#include "catalogue/EscenarioDatabase.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/Analytics.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT(ShopManager) {
  r.Field("dumitiendaAtt", &ShopManager::dumitiendaAtt);
  r.Field("bebe", &ShopManager::bebe);
  r.Field("ControlVariablesAtt", &ShopManager::ControlVariablesAtt);
  r.Field("sistemaescenariosAtt", &ShopManager::sistemaescenariosAtt);
  // The runner and authored content name the item by its id.
  r.Method("SetCurrentItem", &ShopManager::SetCurrentItemDeId);
  r.Method("SetCurrentItemNoStatic", &ShopManager::SetCurrentItemDeId);
  r.Method("GetCurrentItem", &ShopManager::GetCurrentItemId);
  // Both spellings run the instance method, so a call by name acts on this very component even
  // when another shop is the claimed instance.
  r.Method("ComprarConEstrellas", &ShopManager::ComprarConEstrellasNoStatic);
  r.Method("ComprarConEstrellasNoStatic", &ShopManager::ComprarConEstrellasNoStatic);
  r.Method("ComprarConPasoDeNivel", &ShopManager::ComprarConPasoDeNivelNoStatic);
  r.Method("ComprarConPasoDeNivelNoStatic", &ShopManager::ComprarConPasoDeNivelNoStatic);
  r.Method("refresca", &ShopManager::refresca);
  r.Method("limpiaSlots", &ShopManager::limpiaSlots);
}

namespace {

// Takes the stars through the shop's vitals, or the front when the shop found none.
bool TakeStars(ControlVariables* vitals, int price) {
  return vitals ? vitals->restaEstrellitas(price) : ControlVariables::restaEstrellas(price);
}

void NotEnoughStars() {
  Log::Message("InterfaceManager.SacarPanelComprarEstrellas();");
  InterfaceManager::SacarPanelComprarEstrellas();
}

void SaveStock(const InterfazBaseItem& item) {
  // The whole count is stored, not the difference. ItemsDatabase::RestauraEstado reads this key
  // and the "comprado" one below, so the suffixes must stay the same in both places.
  Preferences::SetInt(item.id + "cantidad", item.Cantidad);
  Preferences::Save();
}

void SaveBought(const InterfazBaseItem& item) {
  Preferences::SetInt(item.id + "comprado", 1);
  Preferences::Save();
}

// A stock that would overflow stays at the largest count instead of turning negative.
void AddStock(InterfazBaseItem& item) {
  // A CantidadPorCompra of 0 or less still adds one unit, so a paid purchase is never empty. The
  // sum is made in 64 bits: 2147483647 + 5 is held at 2147483647.
  const int64_t n = static_cast<int64_t>(item.Cantidad) + std::max(item.CantidadPorCompra, 1);
  item.Cantidad = static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

}  // namespace

// ---- lifecycle -----------------------------------------------------------------------------

void ShopManager::Awake() {
  // A shop that loses the claim skips the search, here and in Start.
  if (!ClaimInstance(this)) return;
  BuscaColaboradores();
}

void ShopManager::Start() {
  if (instance == this) BuscaColaboradores();
  Log::Message("ShopManager Started");
}

void ShopManager::OnDestroy() { ReleaseInstance(this); }

void ShopManager::BuscaColaboradores() {
  Scene& s = scene();
  // Each lookup runs only while its reference is empty, so authored references are kept and a
  // second call just fills the gaps. The order matters: the vitals are taken from `bebe`, which
  // must be found first.
  if (!bebe) bebe = s.FindWithTag("BebeGeometria");
  if (!ControlVariablesAtt && bebe) ControlVariablesAtt = bebe->GetComponent<ControlVariables>();
  if (!sistemaescenariosAtt)
    if (GameObject* g = s.FindWithTag("SistemaEscenarios")) sistemaescenariosAtt = g->GetComponent<EscenarioDatabase>();
  if (!dumitiendaAtt) dumitiendaAtt = s.FindWithTag("dumitienda");
}

// ---- the item on show ----------------------------------------------------------------------

void ShopManager::SetCurrentItem(const std::shared_ptr<InterfazBaseItem>& it) {
  if (instance) instance->SetCurrentItemNoStatic(it);
}

void ShopManager::SetCurrentItemNoStatic(const std::shared_ptr<InterfazBaseItem>& it) { currentItem = it; }

std::shared_ptr<InterfazBaseItem> ShopManager::GetCurrentItem() { return instance ? instance->currentItem : nullptr; }

void ShopManager::SetCurrentItemDeId(const std::string& id) {
  std::shared_ptr<InterfazBaseItem> record;
  // An empty id and "none" clear the item without a warning; "none" is also what GetCurrentItemId
  // returns, so its result can be passed back in.
  if (!id.empty() && id != "none") {
    if (ItemsDatabase::instance) record = ItemsDatabase::instance->FindByIDNoStatic(id);
    if (!record) Log::Warning("ShopManager.SetCurrentItem: no item \"" + id + "\"; nothing is on show", this);
  }
  SetCurrentItemNoStatic(record);
}

std::string ShopManager::GetCurrentItemId() const { return currentItem ? currentItem->id : "none"; }

// ---- prices --------------------------------------------------------------------------------

int ShopManager::PrecioPasoDeNivel(const InterfazBaseItem& item) {
  // The sign is tested before the surcharge, so "not for sale" never becomes a price.
  if (!item.SeVende()) return -1;
  int64_t price = item.precioEstrellas;
  const int level = ControlVariables::GetLevel();
  // With a price of 10, MinimumLevel 7, a player at level 4 and a rate of 5, the result is 10 + 3
  // * 5 = 25; from level 7 on, or once the item is bought, it is 10. A negative rate counts as 0,
  // so the surcharge can't lower the price.
  if (item.BloqueadoPorNivel(level))
    price += (static_cast<int64_t>(item.MinimumLevel) - level) * std::max(ControlVariables::GetTiendaTax(), 0);
  return static_cast<int>(std::min<int64_t>(price, std::numeric_limits<int32_t>::max()));
}

bool ShopManager::SePuedeComprar(const InterfazBaseItem& item, const char* compra) const {
  // Shared by both purchases and called before any star is taken.
  if (!item.EnTienda()) {
    // A bought non-consumable (a second press, a stale panel) or a free item: never charged.
    Log::Message(std::string(compra) + ": \"" + item.id + "\" is not on sale; nothing bought");
    return false;
  }
  return item.SeVende();  // not for sale: silently nothing
}

// ---- buying with stars ---------------------------------------------------------------------

void ShopManager::ComprarConEstrellas() {
  if (instance) instance->ComprarConEstrellasNoStatic();
}

void ShopManager::ComprarConEstrellasNoStatic() {
  Log::Message("ComprarConEstrellasNoStatic");
  // The local pointer keeps the record alive and reachable after limpiaSlots has cleared
  // currentItem further down.
  const std::shared_ptr<InterfazBaseItem> item = currentItem;
  if (!item) {
    // A closed panel or a second press after a purchase emptied it.
    Log::Message("ComprarConEstrellasNoStatic: no item on show; nothing bought");
    return;
  }
  const std::string id = item->id;
  if (!SePuedeComprar(*item, "ComprarConEstrellasNoStatic")) return;
  if (item->BloqueadoPorNivel(ControlVariables::GetLevel())) {
    // The panel disables this button then: only the buy-now purchase pays for the levels.
    Log::Message("ComprarConEstrellasNoStatic: \"" + id + "\" is above the player's level; nothing bought");
    return;
  }
  // The payment comes after all the checks and before any change to the record. When it is
  // refused, the attempt is logged as an event and the panel for getting stars comes up.
  if (!TakeStars(ControlVariablesAtt.Get(), item->precioEstrellas)) {
    Services::Analytics().CustomEvent("IntentoDeCompraConEstrellas", {{"Id", id}});
    NotEnoughStars();
    return;
  }
  Log::Message("ComprarConEstrellasNoStatic : compraBien;");
  if (item->consumible) {
    AddStock(*item);
    SaveStock(*item);
    InterfaceManager::ActualizaCantidad(item);  // stays on show: it can be bought again
  } else {
    // From here EnTienda is false for this item, so another press is turned away by
    // SePuedeComprar.
    item->Comprado = true;
    SaveBought(*item);
    InterfaceManager::PanelTiendaVacio();
    limpiaSlots();
  }
  Sonidos::SonidoCompraBien();
  // Runs after the record has changed, so the refilled bars can show the new stock or the bought
  // item.
  refresca(false);
  Services::Analytics().CustomEvent("CompraConEstrellas", {{"Id", id}});
}

// ---- buying ahead of the level -------------------------------------------------------------

void ShopManager::ComprarConPasoDeNivel() {
  if (instance) instance->ComprarConPasoDeNivelNoStatic();
}

void ShopManager::ComprarConPasoDeNivelNoStatic() {
  const std::shared_ptr<InterfazBaseItem> item = currentItem;
  Log::Message("ComprarConPasoDeNivelNoStatic");
  if (!item) {
    Log::Message("ComprarConPasoDeNivelNoStatic: no item on show; nothing bought");
    return;
  }
  if (!SePuedeComprar(*item, "ComprarConPasoDeNivelNoStatic")) return;
  // The price must be worked out before Comprado is set: a bought item is no longer level-locked,
  // and the surcharge would vanish. It can't be -1 here, because SePuedeComprar has already
  // refused items that are not for sale.
  const int price = PrecioPasoDeNivel(*item);
  if (!TakeStars(ControlVariablesAtt.Get(), price)) {
    NotEnoughStars();
    return;
  }
  Log::Message("ComprarConEstrellasNoStatic : compraBien;");
  // A consumable too: once bought this way it is free of the level lock.
  item->Comprado = true;
  // For a consumable two keys are written, the bought mark here and the stock below;
  // RestauraEstado needs both to bring back the unlock and the count.
  SaveBought(*item);
  Sonidos::SonidoCompraBien();
  if (item->consumible) {
    AddStock(*item);
    SaveStock(*item);
    InterfaceManager::ActualizaCantidad(item);
  } else {
    InterfaceManager::PanelTiendaVacio();
    limpiaSlots();
  }
  refresca(false);
}

// ---- after a purchase ----------------------------------------------------------------------

void ShopManager::refresca(bool sacariz) {
  // The shop's own reference comes first, then the room catalogue in use; with neither, only the
  // log line remains.
  EscenarioDatabase* rooms = sistemaescenariosAtt ? sistemaescenariosAtt.Get() : EscenarioDatabase::instance;
  // Set before myUpdateFunction is called, so that the update runs with the new value.
  if (rooms) rooms->sacariz = sacariz;
  Log::Message("ShopManager refresca");
  if (rooms) rooms->myUpdateFunction();
}

void ShopManager::limpiaSlots() {
  // The loop walks a copy of the child list, so destroying a child can't disturb the iteration.
  // Without a holder the current item is still cleared.
  if (GameObject* holder = dumitiendaAtt.Get())
    for (Transform* child : std::vector<Transform*>(holder->transform().children()))
      scene().Destroy(&child->gameObject());
  SetCurrentItemNoStatic(nullptr);
}

}  // namespace mimbelu
