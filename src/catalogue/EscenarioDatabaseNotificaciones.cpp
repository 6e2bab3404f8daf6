// The unlock notification of a room: scheduled when its free timed unlock starts, cancelled
// when the room becomes bought (for stars, or when its countdown is seen to end).
#include <cstdint>
#include <limits>

#include "catalogue/EscenarioDatabase.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/services/Notifications.h"
#include "localization/LocalizationManager.h"

namespace mimbelu {

int64_t EscenarioDatabase::SegundosHastaNotificacion(const EscenarioBaseItem& room) {
  // Widened before the product: 32-bit minutes times 60 would wrap past 35791394 minutes.
  const int64_t segundos = static_cast<int64_t>(room.AutomaticUnlockMinutes) * 60;
  return segundos > 0 ? segundos : 0;
}

void EscenarioDatabase::ArrancaNotificaciones(const std::shared_ptr<EscenarioBaseItem>& room) {
  if (instance) instance->ArrancaNotificacionesNoEstatic(room);
}

void EscenarioDatabase::ArrancaNotificacionesNoEstatic(const std::shared_ptr<EscenarioBaseItem>& room) {
  if (!room) {
    Log::Message("nulll");
    return;
  }
  const std::string name = LocalizationManager::GetText(room->id + "_name");
  Log::Message("ArrancaNotificacionesNoEstaticid:" + room->id);
  // A room has one unlock: a notification still pending from an earlier start would otherwise
  // be left behind, announcing the room at the wrong time with nobody to cancel it.
  if (room->notificado) Services::Notifications().Cancel(room->notificationid);

  Notification n;
  n.title = "Mimbelu";
  n.text = name + " Unlocked !!!";
  n.fireUtcTicks = NotificationFireTicks(SegundosHastaNotificacion(*room));
  n.id = Idnueva;
  // Identifiers are never reused; the counter only comes back to 0 after 2^31 unlocks.
  Idnueva = Idnueva == std::numeric_limits<int>::max() ? 0 : Idnueva + 1;
  Services::Notifications().Schedule(n);
  Preferences::SetInt("Idnueva", Idnueva);

  room->notificado = true;
  room->notificationid = n.id;
  Preferences::SetInt(room->id + "notificationid", n.id);
  Preferences::SetBool(room->id + "notificationbool", true);
  Preferences::Save();
}

void EscenarioDatabase::CompruebaNotificacionDesbloqueo(const std::shared_ptr<EscenarioBaseItem>& room) {
  if (instance) instance->CompruebaNotificacionDesbloqueoNoEstatic(room);
}

void EscenarioDatabase::CompruebaNotificacionDesbloqueoNoEstatic(const std::shared_ptr<EscenarioBaseItem>& room) {
  if (!room || !room->notificado) return;
  room->notificado = false;
  Services::Notifications().Cancel(room->notificationid);
  Preferences::SetBool(room->id + "notificationbool", false);
  Preferences::Save();
}

}  // namespace mimbelu
