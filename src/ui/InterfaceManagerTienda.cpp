// What the shop's panels show and what their buttons do: the item purchase panel with its 3D
// preview, the item unlock (skip the levels) panel, the buy stars panel and the room unlock
// panel. The slides themselves are in InterfaceManagerPaneles.cpp; the buying rules are the
// shop's (ShopManager, EscenarioDatabase::BuyEscenario).
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "audio/Sonidos.h"
#include "baby/cambiatex.h"
#include "catalogue/EscenarioDatabase.h"
#include "catalogue/ItemsDatabase.h"
#include "catalogue/ShopManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Project.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DisplayCopy.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "interaction/UserManager.h"
#include "localization/LocalizationManager.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

namespace {
const Color kRojo(1, 0, 0, 1);
const Color kVerde(0, 1, 0, 1);
// The largest side of a preview model, in world units: the preview camera frames about this.
constexpr float kTamanoVistaPrevia = 1.8f;

void Activate(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void Show(const Ref<Text>& t, const std::string& s) {
  if (t) t->text = s;
}
void Paint(const Ref<Text>& t, const Color& c) {
  if (t) t->color = c;
}
void Interactable(const Ref<Button>& b, bool on) {
  if (b) b->interactable = on;
}
std::string T(const std::string& key) { return LocalizationManager::GetText(key); }
// The price line; with no price its object (and the star the layout puts under it) hides.
void ShowPrice(const Ref<Text>& t, const std::string& s) {
  if (!t) return;
  t->text = s;
  t->gameObject().SetActive(!s.empty());
}
}  // namespace

std::string InterfaceManager::TextoEspera(int64_t segundos) {
  // Total hours: a wait of a day and more reads "25h:00m:00s", never "1h:00m:00s".
  segundos = std::max<int64_t>(segundos, 0);
  return fmt::format("{}h:{:02}m:{:02}s", segundos / 3600, (segundos / 60) % 60, segundos % 60);
}

std::string InterfaceManager::TextoEfectos(const BaseItemCommon& item) {
  std::string out;
  const std::pair<const char*, int32_t> efectos[] = {
      {"Health", item.Health}, {"Nutrition", item.Nutrition}, {"Fun", item.Fun},
      {"Hygiene", item.Hygiene}, {"Quality", item.Quality}};
  for (const auto& [key, value] : efectos)
    if (value > 0) out += T(key) + ":     " + std::to_string(value) + "\n";
  return out;
}

// ---- the item purchase panel -----------------------------------------------------------------

void InterfaceManager::itemParaTienda(std::string id) {
  GameObject* lista = GameObject::FindWithTag("SistemaItems");
  ItemsDatabase* db = lista ? lista->GetComponent<ItemsDatabase>() : nullptr;
  std::shared_ptr<InterfazBaseItem> item = db ? db->FindByIDNoStatic(id) : nullptr;
  if (!item) {
    // A tile of a record the list does not know: the panel keeps what it shows.
    Log::Warning("itemParaTienda: no item \"" + id + "\" in the item list; the shop panel stays as it was", this);
    return;
  }
  EjecutaOnClickItemParaPanelTienda(item);
}

void InterfaceManager::VaciaVistaPrevia() {
  if (!dumitiendaAtt) return;
  for (Transform* child : std::vector<Transform*>(dumitiendaAtt->children())) scene().Destroy(&child->gameObject());
  VistaPrevia = Ref<GameObject>();
}

void InterfaceManager::PonVistaPrevia(const InterfazBaseItem& item) {
  if (!dumitiendaAtt || item.RutaGeometriaParaTienda.empty()) return;
  std::string error;
  auto tpl = std::dynamic_pointer_cast<Prefab>(Resources::TryLoad(typeid(Prefab), item.RutaGeometriaParaTienda, error));
  if (!tpl) {
    Log::Warning("EjecutaOnClickItemParaPanelTienda: no preview for \"" + item.id + "\": " + error, this);
    return;
  }
  // The layer goes on the copy only: the template stays as the rooms and the baby use it.
  GameObject* copia = InstantiateForDisplay(*tpl, *dumitiendaAtt, LayerMask::NameToLayer("rendertienda"),
                                            {cambiatex::StaticClass().name});
  if (!copia) return;
  FitForDisplay(*copia, *dumitiendaAtt, kTamanoVistaPrevia);
  VistaPrevia = copia;
  if (item.MsgBebe != InterfazBaseItem::MensajeParaBebe::CambiateElPanial || item.TexturaParaElPanial.empty()) return;
  auto tex = std::dynamic_pointer_cast<Texture>(Resources::TryLoad(typeid(Texture), item.TexturaParaElPanial, error));
  if (!tex) {
    Log::Warning("EjecutaOnClickItemParaPanelTienda: no print for \"" + item.id + "\": " + error, this);
    return;
  }
  // A copy of the print, so the preview's tiling never reaches the diaper the baby wears.
  copia->SendMessage("ponTextura", ToValue(tex->Clone()));
  copia->SendMessage("tile", ToValue(glm::vec2(item.TileXParaElPanial, item.TileYParaElPanial)));
}

void InterfaceManager::EjecutaOnClickItemParaPanelTienda(const std::shared_ptr<InterfazBaseItem>& item) {
  if (!item) {
    Log::Warning("EjecutaOnClickItemParaPanelTienda: no item given", this);
    return;
  }
  UserManager::Liberar();
  if (PanelDesbloquearItem) CerrarPanelDesbloquearItem();
  ShopManager::SetCurrentItem(item);

  VaciaVistaPrevia();
  PonVistaPrevia(*item);
  RellenaPanelTienda(*item);
  SacarPanelCompraDeItem();
}

void InterfaceManager::RellenaPanelTienda(const InterfazBaseItem& item) {
  Show(descripcionentiendaAtt, TextoEfectos(item));
  Show(nombretiendaAtt, T(item.id + "_name"));
  Show(leveltiendaAtt, T("Level") + ": " + std::to_string(item.MinimumLevel));
  Show(TextoSubPantallitaAtt, item.consumible ? "x" + std::to_string(item.Cantidad) : std::string());

  const int nivel = ControlVariables::GetLevel();
  if (!item.BloqueadoPorNivel(nivel)) {
    Interactable(BuyButton, true);
    Activate(Candado, false);
    Activate(RemovelockButton, false);
    Paint(leveltiendaAtt, kVerde);
  } else {
    Paint(leveltiendaAtt, kRojo);
    Activate(Candado, true);
    Interactable(BuyButton, false);
    // An item not sold for stars cannot be bought ahead of its level either: no offer.
    const int precio = ShopManager::PrecioPasoDeNivel(item);
    Activate(RemovelockButton, precio >= 0);
    if (precio >= 0) Show(BuyNowTextAtt, T("Unlock_buy") + "\n " + std::to_string(precio));
  }

  if (!item.SeVende()) {
    ShowPrice(preciotiendaAtt, "");
  } else {
    ShowPrice(preciotiendaAtt, T("Price") + ": " + std::to_string(item.precioEstrellas));
    Paint(preciotiendaAtt, ControlVariables::GetStars() < item.precioEstrellas ? kRojo : kVerde);
  }
}

// After a purchase: the quantity line, and the item's lock lifted once it is bought.
void InterfaceManager::ActualizaCantidadNoStatic(const std::shared_ptr<InterfazBaseItem>& item) {
  if (!item) {
    Log::Warning("ActualizaCantidad: no item given", this);
    return;
  }
  Show(TextoSubPantallitaAtt, T("Current") + " x" + std::to_string(item->Cantidad));
  if (!item->Comprado) return;
  Interactable(BuyButton, true);
  Activate(Candado, false);
  Activate(RemovelockButton, false);
  Paint(leveltiendaAtt, kVerde);
}

// The purchase panel with nothing on show (after a non-consumable is bought).
void InterfaceManager::PanelTiendaVacioNoStatic() {
  Log::Message("PanelTiendaVacioNoStatic");
  if (PanelDesbloquearItem) CerrarPanelDesbloquearItem();
  ShopManager::SetCurrentItem(nullptr);
  const std::string elige = T("Choose_an_item");
  Show(nombretiendaAtt, elige);
  Show(descripcionentiendaAtt, elige);
  Show(leveltiendaAtt, "");
  ShowPrice(preciotiendaAtt, "");
  Interactable(BuyButton, false);
  Activate(Candado, false);
  Activate(RemovelockButton, false);
  VaciaVistaPrevia();
}

void InterfaceManager::BotonComprarItem() {
  if (PanelDesbloquearItem) CerrarPanelDesbloquearItem();
  ShopManager::ComprarConEstrellas();
}

void InterfaceManager::BotonRemoveLock() {
  const auto item = ShopManager::GetCurrentItem();
  if (!item) {
    Log::Message("BotonRemoveLock: no item on show", this);
    return;
  }
  const int nivel = ControlVariables::GetLevel(), tasa = ControlVariables::GetTiendaTax();
  if (!item->BloqueadoPorNivel(nivel)) {
    Log::Message("BotonRemoveLock: \"" + item->id + "\" has no levels to skip", this);
    return;
  }
  const int precio = ShopManager::PrecioPasoDeNivel(*item);
  if (precio < 0) {
    Log::Message("BotonRemoveLock: \"" + item->id + "\" is not sold for stars", this);
    return;
  }
  // The same price the buy-now purchase charges; the shop caps what no one could pay.
  Show(UnlockItemTextAtt, fmt::format("Item level {} - Current level {} = {} X {} = {}", item->MinimumLevel, nivel,
                                      item->MinimumLevel - nivel, tasa, precio));
  SacarPanelDesbloquearItem();
}

// The explanation makes way first, as for the buy button: a purchase without enough stars then
// shows the buy stars panel on its own.
void InterfaceManager::BotonBuyNow() {
  if (PanelDesbloquearItem) CerrarPanelDesbloquearItem();
  ShopManager::ComprarConPasoDeNivel();
}

// ---- the room unlock panel -------------------------------------------------------------------

void InterfaceManager::SacarPanelDesbloquearEscenarioNoStatic(const std::shared_ptr<EscenarioBaseItem>& room) {
  if (!room) {
    Log::Warning("SacarPanelDesbloquearEscenario: no room given", this);
    return;
  }
  EscenarioDesbloquear = room;
  RellenaPanelEscenario(*room);
  VaciaVistaPrevia();
  if (screenshotescenarios && !room->pantallita.empty()) {
    std::string error;
    if (auto picture = std::dynamic_pointer_cast<Texture>(Resources::TryLoad(typeid(Texture), room->pantallita, error)))
      screenshotescenarios->sprite = picture;
    else
      Log::Warning("SacarPanelDesbloquearEscenario: room picture \"" + room->pantallita + "\": " + error, this);
  }
  // An open panel only takes the new texts, with the open-panel sound again; a closed one slides
  // in (which plays that sound once).
  if (PanelDesbloquearEscenarioSacado) {
    Sonidos::SonidoAbrirPanel();
    return;
  }
  SlidePanelIn(Panel::DesbloquearEscenario);
}

void InterfaceManager::RellenaPanelEscenario(const EscenarioBaseItem& room) {
  // A room above the player's level, or one already counting down, is bought with stars;
  // otherwise it unlocks for free after its waiting time.
  if (ControlVariables::GetLevel() < room.MinimumLevel || room.Desbloqueandose) {
    Show(TextoBotonDesbloquearEscenario, T("Unlock_For") + " " + std::to_string(ControlVariables::DamePrecioEscenario(room)));
    Show(TextoTiempoDesbloquearEscenario, "");
    cuentaAtras_ = -1;
    RefrescaCuentaAtras();
  } else {
    Show(TextoBotonDesbloquearEscenario, T("Unlock_Now"));
    Show(TextoTiempoDesbloquearEscenario, TextoEspera(static_cast<int64_t>(room.AutomaticUnlockMinutes) * 60));
  }
  Show(TextoNombreDesbloquearEscenario, T(room.id + "_name"));
  Show(TextoLevelDesbloquearEscenario, T("Level") + ": " + std::to_string(room.MinimumLevel));
}

void InterfaceManager::EnciendeCamaraTienda(bool on) {
  if (camaraTienda) camaraTienda->SetEnabled(on);
}

// The open panels speak the new language (the preview and the slides stay as they are).
void InterfaceManager::CambioDeIdiomaTienda() {
  if (PanelCompraDeItemSacado)
    if (const auto item = ShopManager::GetCurrentItem()) RellenaPanelTienda(*item);
  if (PanelDesbloquearEscenarioSacado && EscenarioDesbloquear) RellenaPanelEscenario(*EscenarioDesbloquear);
}

void InterfaceManager::SacarPanelDesbloquearEscenarioDeId(const std::string& id) {
  auto room = EscenarioDatabase::Find(id);
  if (!room) {
    Log::Warning("SacarPanelDesbloquearEscenario: no room \"" + id + "\"", this);
    return;
  }
  SacarPanelDesbloquearEscenarioNoStatic(room);
}

// A room counting down shows what is left of its wait, refreshed while the panel is open.
void InterfaceManager::RefrescaCuentaAtras() {
  const auto& room = EscenarioDesbloquear;
  if (!room || !room->Desbloqueandose || room->Comprado) return;
  const auto quedan = static_cast<int64_t>(std::ceil(std::max(0.0, EscenarioDatabase::SegundosParaDesbloquear(*room))));
  if (quedan == cuentaAtras_) return;
  cuentaAtras_ = quedan;
  Show(TextoTiempoDesbloquearEscenario, TextoEspera(quedan));
}

void InterfaceManager::CierraPanelDesbloquearEscenarioNoStatic() {
  if (!PanelDesbloquearEscenarioSacado) return;
  // This panel closes with the open-panel sound, as it always has.
  Sonidos::SonidoAbrirPanel();
  SlideOutNow(Panel::DesbloquearEscenario);
}

void InterfaceManager::BotonBuyEscenario() { EscenarioDatabase::BuyEscenario(); }

}  // namespace mimbelu
