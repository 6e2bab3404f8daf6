/*
 * Holds the name tables behind EnumName and the rules that decide whether an item is listed,
 * offered or drained. Availability is worked out on each call from the record's own flags and
 * stock, so a purchase shows as soon as those change. The recent-use count lives in Preferences
 * instead: CuentaDrenada reads it and subtracts the elapsed hours times DrenajePorHora, without
 * writing the result back.
 */
#include "catalogue/InterfazBaseItem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "catalogue/EscenarioBaseItem.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/StoredDate.h"

namespace mimbelu {

namespace {
// Each table is indexed by the enum's number, so the order must follow the enum. The size is
// written out: a forgotten name would still compile and leave a null pointer at the end.
constexpr std::array<const char*, 8> kMensajeParaUsuario = {
    "ModoRotar", "ModoLimpiar", "ModoDuchar", "ModoCosquillas", "ModoTocar", "ModoPeluches", "Other", "Ninguno"};
constexpr std::array<const char*, 2> kMensajeParaEscenario = {"CambiaLuz", "Ninguno"};
constexpr std::array<const char*, 23> kMensajeParaBebe = {
    "Tocandote", "HaciendoteCosquillitas", "PonteEsteChupete", "ChupeteFuera", "TomaBiberon",
    "TomaPotito", "Limpiandote", "CambiateElPanial", "JuegaConEsto", "Susto", "Burla", "pedorreta",
    "Ninguno", "CometeEsto", "TomateEstaMedicina", "JuegaAlocado", "PlayAnimation",
    "PonteEstasPrendas", "QuitaCamiseta", "QuitaPantalones", "QuitaZapatillas",
    "PonteEstoEnLaCabeza", "PonteEstoEnLosOjos"};
constexpr std::array<const char*, 3> kLanguage = {"Spanish", "English", "Chinesse"};
constexpr std::array<const char*, 6> kPosicion = {"Tumbado", "SemiSentado", "Sentado", "MedioAcuatico", "DePie", "Gateando"};
constexpr std::array<const char*, 2> kComportamientoCamara = {"SigueAlBebe", "Anclada"};
}  // namespace

template <> std::span<const char* const> EnumNames<InterfazBaseItem::MensajeParaUsuario>() { return kMensajeParaUsuario; }
template <> std::span<const char* const> EnumNames<InterfazBaseItem::MensajeParaEscenario>() { return kMensajeParaEscenario; }
template <> std::span<const char* const> EnumNames<InterfazBaseItem::MensajeParaBebe>() { return kMensajeParaBebe; }
template <> std::span<const char* const> EnumNames<InterfazBaseItem::Language>() { return kLanguage; }
template <> std::span<const char* const> EnumNames<EscenarioBaseItem::Posicion>() { return kPosicion; }
template <> std::span<const char* const> EnumNames<EscenarioBaseItem::ComportamientoCamara>() { return kComportamientoCamara; }

bool InterfazBaseItem::Usable() const {
  // A consumable skips the purchase test but needs stock: Cantidad 3 is usable, 0 is not. A free
  // non-consumable passes whatever its Cantidad.
  return (!Comprable || Comprado || consumible) && (!consumible || Cantidad > 0);
}

bool InterfazBaseItem::EnTienda() const { return (Comprable && !Comprado) || consumible; }

float InterfazBaseItem::DrenajePorHora() const {
  const int32_t horas = horaslimite > 0 ? horaslimite : kHorasLimiteDeReserva;
  // With limite 6 and horaslimite 0 this gives 6 / 24 = 0.25 uses per hour.
  return static_cast<float>(limite) / static_cast<float>(horas);
}

float InterfazBaseItem::CuentaDrenada() const {
  float guardada = Preferences::GetFloat(id + "value");
  // An infinite count would never drain, since subtracting hours leaves it infinite.
  if (!std::isfinite(guardada)) {
    Log::Warning("the stored " + id + "value is not a finite number; the item counts as unused");
    guardada = 0.0f;
  }
  // A stored 5 draining at 0.25 per hour reads 3 after 8 hours; after 30 hours it would be -2.5,
  // so 0 is returned.
  const double c = static_cast<double>(guardada) - DrenajePorHora() * HoursSinceStoredDate(id);
  return static_cast<float>(std::max(0.0, c));
}

}  // namespace mimbelu
