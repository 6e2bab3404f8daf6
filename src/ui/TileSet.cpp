/*
 * Fills in what bar tiles show beyond their icon, from the record held by the PooledItem on the
 * same object. OnSetted runs after each new record and writes the texts and padlocks that depend
 * on it; Update then keeps the left bar's highlight and cross-out, and the scenario bar's colours
 * and countdown, in step with the game. A timed unlock is also completed here: the scenario tile's
 * Update marks the shared room record as bought and stores that.
 */
#include "ui/TileSet.h"

#include <cstdlib>

#include <fmt/format.h>

#include "baby/Bebe.h"
#include "catalogue/EscenarioBaseItem.h"
#include "catalogue/EscenarioDatabase.h"
#include "catalogue/InterfazBaseItem.h"
#include "catalogue/ItemsDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "ui/PooledItem.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT(TileSet) { r.Method("OnSetted", &TileSet::OnSetted); }

MIMBELU_REFLECT(BotonInterface) {
  r.Field("contador", &BotonInterface::contador);
  r.Field("particulas", &BotonInterface::particulas);
  r.Field("Tachado", &BotonInterface::Tachado);
}

MIMBELU_REFLECT(BotonTienda) {
  r.Field("candado", &BotonTienda::candado);
  r.Field("precio", &BotonTienda::precio);
}

MIMBELU_REFLECT(BotonEscenario) {
  r.Field("candado", &BotonEscenario::candado);
  r.Field("CuentaAtras", &BotonEscenario::CuentaAtras);
}

MIMBELU_REFLECT(BotonPanelIzquierdo) {}

namespace {

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kDarkRed{150.0f / 255.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kDarkGreen{0.0f, 150.0f / 255.0f, 0.0f, 1.0f};

void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* text = t.Get()) text->text = s;
}

std::string LevelCaption(const BaseItemCommon& record) {
  return LocalizationManager::GetText("LEVEL") + " " + std::to_string(record.MinimumLevel);
}

// The full item record: from the item list (the one on "SistemaItems", reached through its
// instance rather than a search of the scene, which holds a slot per record of every bar);
// without one, the tile's own record when it is an item.
std::shared_ptr<InterfazBaseItem> FindItem(const std::shared_ptr<BaseItemCommon>& record) {
  if (!record) return nullptr;
  // Once the list exists its answer stands, even when it has no such id; the tile's own record
  // serves only while there is no list.
  if (ItemsDatabase* db = ItemsDatabase::instance) return db->FindByIDNoStatic(record->id);
  return std::dynamic_pointer_cast<InterfazBaseItem>(record);
}

}  // namespace

PooledItem* TileSet::Item() const { return GetComponent<PooledItem>(); }

// ---- left bar --------------------------------------------------------------------------------

void BotonInterface::Awake() {
  // Starts hidden; only Update shows it, and only for an item with satura set.
  if (GameObject* p = particulas.Get()) p->SetActive(false);
}

void BotonInterface::OnSetted() {
  PooledItem* tile = Item();
  const std::shared_ptr<BaseItemCommon> record = tile ? tile->itemAtt : nullptr;
  if (!record || record->id.empty()) {
    Log::Error("ITEM SIN ID", this);
    // A null item makes Update return at once, so the previous record's item is no longer
    // followed.
    item = nullptr;
    SetText(contador, "");
    return;
  }
  item = FindItem(record);
  if (!item) Log::Warning("BotonInterface: no item " + record->id + " in the item list", this);
  SetText(contador, item && item->consumible ? "x" + std::to_string(item->Cantidad) : "");
}

void BotonInterface::Update() {
  if (!item) return;
  if (item->satura)
    if (GameObject* p = particulas.Get()) {
      const bool wanted = Bebe::ConParticulasItemStatic(item->id);
      // Only a real change is passed on, as this check runs every frame.
      if (p->activeSelf() != wanted) p->SetActive(wanted);
    }
  if (Image* tachado = Tachado.Get()) {
    const bool placed = item->MsgUser == InterfazBaseItem::MensajeParaUsuario::ModoPeluches &&
                        item->objetoEnElJuego.Get() != nullptr;
    if (tachado->enabled() != placed) tachado->SetEnabled(placed);
  }
}

// ---- shop list -------------------------------------------------------------------------------

void BotonTienda::OnSetted() {
  PooledItem* tile = Item();
  if (!tile || !tile->itemAtt) return;
  const BaseItemCommon& record = *tile->itemAtt;
  SetText(precio, std::to_string(record.precioEstrellas));
  // Both branches set the caption and the padlock, because a tile reused for another record still
  // shows what the last one left.
  if (!BloqueadoPorNivel(record, ControlVariables::GetLevel())) {
    SetText(tile->Text, "");
    if (Image* c = candado.Get()) c->SetEnabled(false);
  } else {
    SetText(tile->Text, LevelCaption(record));
    if (Image* c = candado.Get()) {
      c->SetEnabled(true);
      c->color = kWhite;
    }
  }
}

// ---- scenario bar ----------------------------------------------------------------------------

std::string BotonEscenario::FormatCountdown(TimeSpan left) {
  // Fractions of a second are dropped first. 93784 s gives 1 day and a rest of 7384 s, which
  // prints as 02:03:04.
  const int64_t totalSeconds = static_cast<int64_t>(left.TotalSeconds());
  const int64_t days = totalSeconds / 86400;
  const int64_t rest = totalSeconds % 86400;
  const std::string dayPart = days >= 1 ? fmt::format("{} {}", days, LocalizationManager::GetText("days_and")) : "\n";
  return fmt::format("{}     {:02}:{:02}:{:02}", dayPart, rest / 3600, rest / 60 % 60, rest % 60);
}

void BotonEscenario::OnSetted() {
  pooledItem = Item();
  // Runs before the bought check below: a timed unlock that has already run out is completed here,
  // so its tile gets no level caption.
  Update();
  PooledItem* tile = pooledItem.Get();
  if (!tile || !tile->itemAtt || tile->itemAtt->Comprado) return;
  SetText(tile->Text, LevelCaption(*tile->itemAtt));
  if (Image* c = candado.Get()) c->color = kWhite;
}

void BotonEscenario::Update() {
  PooledItem* tile = pooledItem.Get();
  if (!tile || !tile->itemAtt) return;
  const std::shared_ptr<BaseItemCommon> room = tile->itemAtt;
  const bool belowLevel = ControlVariables::GetLevel() < room->MinimumLevel;
  // Recoloured every frame, so reaching the level turns the caption green without a new OnSetted.
  if (Text* caption = tile->Text.Get()) caption->color = belowLevel ? kRed : kGreen;
  if (Outline* outline = tile->TextOutline.Get()) outline->effectColor = belowLevel ? kDarkRed : kDarkGreen;

  if (room->Desbloqueandose && !room->Comprado) {
    // The full wait minus the time since it began: 90 minutes begun 30 minutes ago leave 3600 s,
    // shown as 01:00:00. It counts by the clock, so time with the game closed counts too.
    const TimeSpan left = TimeSpan::FromSeconds(room->AutomaticUnlockMinutes * 60.0) -
                          (DateTime::Now() - room->MomentoDeDesbloquear);
    // Strictly below zero: at exactly zero the tile still shows 00:00:00. Setting Comprado keeps
    // this branch from running again for the room.
    if (left.TotalSeconds() < 0.0) {
      room->Comprado = true;
      Preferences::SetInt(room->id + "comprado", 1);
      Preferences::Save();
      EscenarioDatabase::CompruebaNotificacionDesbloqueo(std::dynamic_pointer_cast<EscenarioBaseItem>(room));
    } else {
      SetText(CuentaAtras, FormatCountdown(left));
    }
  }
  // Comes after the countdown step, so a room whose time runs out in this call loses its caption,
  // padlock and countdown at once.
  if (room->Comprado) {
    SetText(tile->Text, "");
    if (Image* c = candado.Get()) c->color = kClear;
    SetText(CuentaAtras, "");
  }
  if (!room->Desbloqueandose) SetText(CuentaAtras, "");
}

}  // namespace mimbelu
