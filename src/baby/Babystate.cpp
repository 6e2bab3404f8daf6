/*
 * Finds the indicator's children by name once, on waking, then picks the visible ones from the two
 * values every frame. A child added or renamed later is not picked up.
 */
#include "baby/Babystate.h"

#include <string>

#include "engine/core/Reflect.h"

namespace mimbelu {

MIMBELU_REFLECT(Babystate) {
  r.Field("happyness", &Babystate::happyness);
  r.Field("clean", &Babystate::clean);
}

void Babystate::Awake() {
  Transform& t = transform();
  for (size_t i = 0; i < t.childCount(); ++i) {
    GameObject& hijo = t.GetChild(i)->gameObject();
    for (int n = 1; n <= 5; ++n) {
      if (hijo.name == "feliz" + std::to_string(n)) feliz_[n - 1] = &hijo;
      if (hijo.name == "clean" + std::to_string(n)) limpio_[n - 1] = &hijo;
    }
  }
}

void Babystate::MuestraBanda(const std::array<Ref<GameObject>, 5>& hijos, int32_t valor) {
  // For example 59 / 20 gives 2, the third child, and 100 is capped at 4. Negatives are caught
  // first because -5 / 20 would truncate to band 0.
  const int banda = valor < 0 ? -1 : (valor >= 80 ? 4 : valor / 20);
  for (int i = 0; i < 5; ++i)
    if (hijos[i] && hijos[i]->activeSelf() != (i == banda)) hijos[i]->SetActive(i == banda);
}

void Babystate::Update() {
  MuestraBanda(feliz_, happyness);
  MuestraBanda(limpio_, clean);
}

}  // namespace mimbelu
