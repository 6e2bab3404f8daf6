// Levels and stars of ControlVariables: level points, earning, spending, the advert reward and
// the room price. Every change is saved and flushed at once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "catalogue/EscenarioBaseItem.h"
#include "catalogue/EscenarioDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/prefs/Preferences.h"
#include "ui/InterfaceManager.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

bool ControlVariables::incrementaNivel(int puntosNivelAIncrementar) {
  Log::Message("incrementaNivel " + std::to_string(puntosNivelAIncrementar));
  // 32-bit float throughout, as the saved percentages were always computed: 140 points at
  // level 1 leave exactly 100 %, which is not yet a level.
  const float coste = std::pow(1.4f, static_cast<float>(static_cast<int32_t>(Level)));
  PorcentajeLevel = PorcentajeLevel + static_cast<float>(puntosNivelAIncrementar) / coste;
  if (PorcentajeLevel > 100.0f) {
    PorcentajeLevel -= 100.0f;
    Level += 1;
    sesuperoelnivel = true;
  }
  Log::Message("PorcentajeLevel :" + FloatToText(PorcentajeLevel));
  InterfaceManager::SetLevel(Level);
  InterfaceManager::SetPorcentaje(PorcentajeLevel);
  Preferences::SetInt("Level", Level);
  Preferences::SetFloat("PorcentajeLevel", PorcentajeLevel);
  Preferences::Save();
  return true;
}

void ControlVariables::sumaEstrella() { sumaEstrellas(1); }

void ControlVariables::sumaEstrellasStatic(int cantidad) {
  if (instance) instance->sumaEstrellas(cantidad);
}

void ControlVariables::SetEstrellas(int cantidad) {
  if (Preferences::HasKey("estrellitas")) {
    Estrellitas = Preferences::GetInt("estrellitas");
    ActualizaContadorEstrellas();
  }
  Estrellitas = cantidad;
  ActualizaContadorEstrellas();
  Preferences::SetInt("estrellitas", Estrellitas);
  Preferences::Save();
}

bool ControlVariables::restaEstrellitas(int estrellitasvalue) {
  if (estrellitasvalue < 0) {
    Log::Error("ControlVariables.restaEstrellitas: cannot spend " + std::to_string(estrellitasvalue) +
               " stars; nothing changes");
    return false;
  }
  if (Estrellitas < estrellitasvalue) {
    ActualizaContadorEstrellas();  // the counter shows the true balance
    return false;
  }
  Estrellitas -= estrellitasvalue;
  Preferences::SetInt("estrellitas", Estrellitas);
  Preferences::Save();
  EstrellitasGastadas += estrellitasvalue;
  Preferences::SetInt("estrellitasgastadas", EstrellitasGastadas);
  Preferences::Save();
  ActualizaContadorEstrellas();
  return true;
}

bool ControlVariables::restaEstrellas(int estrellitasvalue) {
  return instance ? instance->restaEstrellitas(estrellitasvalue) : false;
}

void ControlVariables::RafagaDeEstrellitas(int cantidad) { RecompensaConEstrellas(cantidad); }

void ControlVariables::AnuncioVisto() {
  if (instance) instance->AnuncioVistoNoStatic();
}

void ControlVariables::AnuncioVistoNoStatic() {
  sumaEstrellas(anunciosVistos + 20);
  anunciosVistos += 1;
  Preferences::SetInt("anunciosVistos", anunciosVistos);
  Preferences::Save();
  // Until the next start or language change the offer is shown in English.
  const std::string siguiente = std::to_string(anunciosVistos + 20);
  InterfaceManager::ponStringEnBanner("Watch a trailer and \n get +" + siguiente + " stars  !!!!!!");
  InterfaceManager::ponStringEnTienda("Watch a trailer and get " + siguiente + "  stars!!");
}

int ControlVariables::DamePrecioEscenario(const EscenarioBaseItem& escenarioval) {
  return instance ? instance->DamePrecioEscenarioNoStatic(escenarioval) : 20000;
}

int ControlVariables::DamePrecioEscenarioNoStatic(const EscenarioBaseItem& escenarioval) const {
  // In 64 bits, then floored at 0 and capped: a price is never a payment to the player.
  const int64_t niveles = static_cast<int64_t>(escenarioval.MinimumLevel) - Level.Get() + 1;
  const int64_t precio = static_cast<int64_t>(ImpuestoPorNivelEscenarios.Get()) * niveles;
  return static_cast<int>(std::clamp<int64_t>(precio, 0, std::numeric_limits<int32_t>::max()));
}

int ControlVariables::DamePrecioEscenarioDeId(const std::string& id) const {
  const auto room = EscenarioDatabase::Find(id);
  if (!room) {
    Log::Warning("ControlVariables.DamePrecioEscenario: no room \"" + id + "\"", this);
    return 20000;
  }
  return DamePrecioEscenarioNoStatic(*room);
}

}  // namespace mimbelu
