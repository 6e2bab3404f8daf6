#include "catalogue/EscenarioDatabase.h"

#include "engine/core/Reflect.h"
#include "catalogue/CatalogueReflect.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/StoredDate.h"

namespace mimbelu {

bool EscenarioDatabase::bombillaEncendida = true;

MIMBELU_STATIC_RESET(EscenarioDatabase) { EscenarioDatabase::bombillaEncendida = true; }

MIMBELU_REFLECT(EscenarioDatabase) {
  r.Field("items", &EscenarioDatabase::items);
  r.Field("refrescos", &EscenarioDatabase::refrescos);
  r.Method("refresca", &EscenarioDatabase::refresca);
}

void EscenarioDatabase::Awake() { ClaimInstance(this); }

void EscenarioDatabase::OnDestroy() { ReleaseInstance(this); }

void EscenarioDatabase::RefrescaStatic() {
  if (instance) instance->refresca();
}

void EscenarioDatabase::refresca() { ++refrescos; }

std::shared_ptr<EscenarioBaseItem> EscenarioDatabase::GetCurrent() { return instance ? instance->item : nullptr; }

void EscenarioDatabase::SalvaFecha(std::string_view key, const DateTime& valor) { SaveDate(key, valor); }

DateTime EscenarioDatabase::RecuperaFecha(std::string_view key) { return LoadDate(key); }

}  // namespace mimbelu
