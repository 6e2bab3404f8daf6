// Buying and unlocking rooms: EscenarioDatabase::BuyEscenario and the room states.
#include "audio/Sonidos.h"
#include "catalogue/EscenarioDatabase.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

namespace {

void NotEnoughStars() {
  Log::Message("InterfaceManager.SacarPanelComprarEstrellas();");
  InterfaceManager::SacarPanelComprarEstrellas();
}

// Bought for good: saved, its pending notification cancelled, the panel closed.
void MarkBought(const std::shared_ptr<EscenarioBaseItem>& room) {
  room->Comprado = true;
  Preferences::SetInt(room->id + "comprado", 1);
  Preferences::Save();
  EscenarioDatabase::CompruebaNotificacionDesbloqueo(room);
  Sonidos::SonidoCompraBien();
  InterfaceManager::EscenarioDesbloqueado();
}

}  // namespace

EscenarioDatabase::EstadoEscenario EscenarioDatabase::Estado(const EscenarioBaseItem& room, int nivel) {
  if (room.Comprado) return EstadoEscenario::Comprado;
  if (room.Desbloqueandose)
    return SegundosParaDesbloquear(room) < 0.0 ? EstadoEscenario::DesbloqueoCumplido : EstadoEscenario::Desbloqueandose;
  return nivel < room.MinimumLevel ? EstadoEscenario::BloqueadoNivelBajo : EstadoEscenario::BloqueadoNivelAlcanzado;
}

void EscenarioDatabase::SetCurrentItemDeId(const std::string& id) {
  currentItem = FindByID(id);
  if (!currentItem) Log::Warning("EscenarioDatabase.SetCurrentItem: no room \"" + id + "\"", this);
}

void EscenarioDatabase::ArrancaNotificacionesDeId(const std::string& id) {
  if (const auto room = FindByID(id)) ArrancaNotificacionesNoEstatic(room);
  else Log::Warning("EscenarioDatabase.ArrancaNotificaciones: no room \"" + id + "\"", this);
}

void EscenarioDatabase::CompruebaNotificacionDesbloqueoDeId(const std::string& id) {
  if (const auto room = FindByID(id)) CompruebaNotificacionDesbloqueoNoEstatic(room);
  else Log::Warning("EscenarioDatabase.CompruebaNotificacionDesbloqueo: no room \"" + id + "\"", this);
}

void EscenarioDatabase::BuyEscenario() {
  if (instance) instance->BuyEscenarioNoEstatic();
}

void EscenarioDatabase::BuyEscenarioNoEstatic() {
  const std::shared_ptr<EscenarioBaseItem> room = currentItem;
  if (!room) {
    // A second press after the panel closed, or a panel never filled.
    Log::Message("BuyEscenarioNoEstatic: no room offered; nothing bought");
    return;
  }
  if (ControlVariables::GetLevel() < room->MinimumLevel || room->Desbloqueandose) {
    // Bought for stars, or the running unlock finished now for stars.
    const int price = ControlVariables::DamePrecioEscenario(*room);
    Log::Message("ComprarConPasoDeNivelNoStatic1");
    if (price < 0 || room->Comprado) return;
    if (room->Desbloqueandose && SegundosParaDesbloquear(*room) < 0.0) {
      // The wait is over (the panel stayed open while it ran out): the room is the player's
      // already, so nothing is charged.
      Log::Message("ComprarConEstrellasNoStatic : compraBien1;");
      MarkBought(room);
      return;
    }
    if (!ControlVariables::restaEstrellas(price)) return NotEnoughStars();
    Log::Message("ComprarConEstrellasNoStatic : compraBien1;");
    MarkBought(room);
    return;
  }

  // Level reached, not yet unlocking: the free timed unlock starts.
  Log::Message("ComprarConPasoDeNivelNoStatic2");
  if (room->Comprado) return;
  if (!ControlVariables::restaEstrellas(0)) return NotEnoughStars();
  Log::Message("ComprarConEstrellasNoStatic : compraBien2;");
  room->Desbloqueandose = true;
  room->MomentoDeDesbloquear = DateTime::Now();
  SalvaFecha(room->id + "MomentoDeDesbloquear", room->MomentoDeDesbloquear);
  Preferences::SetInt(room->id + "Desbloqueandose", 1);
  Preferences::Save();
  ArrancaNotificaciones(room);
  Sonidos::SonidoCompraBien();
  InterfaceManager::EscenarioDesbloqueado();
}

}  // namespace mimbelu
