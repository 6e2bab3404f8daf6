#pragma once
// BaseItemCommon: what every catalogue record (item or room) carries for the shop and the
// unlocking rules: identifier, minimum level, star price, bought flag and the timed unlock.
//
//   auto item = std::make_shared<InterfazBaseItem>();   // records are shared, never copied
//   item->id = "biberon";  item->MinimumLevel = 2;
//   Preferences::SetInt(item->id + "comprado", 1);      // per-record keys start with the id
//
// Records are plain data: the catalogue file fills the authored fields, and a little run-time
// state (Comprado, Cantidad, the unlock fields) is changed on the shared object by its writer.
// Sprites, clips and models are named by resource path (loaded by whoever shows them).
#include <cstdint>
#include <string>

#include "engine/core/Value.h"
#include "engine/time/DateTime.h"

namespace mimbelu {

struct BaseItemCommon {
  BaseItemCommon() = default;
  // Holders share one record through a shared_ptr; a copy would silently miss later changes
  // (Comprado, Cantidad, the unlock state), so records cannot be copied, only built and moved.
  BaseItemCommon(const BaseItemCommon&) = delete;
  BaseItemCommon& operator=(const BaseItemCommon&) = delete;
  BaseItemCommon(BaseItemCommon&&) = default;
  BaseItemCommon& operator=(BaseItemCommon&&) = default;
  virtual ~BaseItemCommon() = default;

  int32_t MinimumLevel = 0;
  int32_t precioEstrellas = 100;  // -1: not sold for stars
  bool LevelUnlockBuyed = false;
  std::string id = "cambiame";
  std::string iconitoSprite;      // resource path of the list button's icon
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool Comprado = false;
  std::string RutaGeometriaParaTienda;
  int32_t AutomaticUnlockMinutes = 14;
  bool notificado = false;
  int32_t notificationid = 1;
  int32_t Health = 0;
  int32_t Nutrition = 0;
  int32_t Fun = 0;
  int32_t Hygiene = 0;
  int32_t Quality = 0;
  DateTime MomentoDeDesbloquear;  // the zero date (year 1) until a timed unlock starts
  bool Desbloqueandose = false;
};

}  // namespace mimbelu
