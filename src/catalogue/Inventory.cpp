/*
 * Exposes the four counters by name and, on each update with no car left, looks up the object
 * called "Coche" and deactivates it.
 */
#include "catalogue/Inventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {

MIMBELU_REFLECT(Inventory) {
  r.Field("coins", &Inventory::coins);
  r.Field("toy", &Inventory::toy);
  r.Field("osito", &Inventory::osito);
  r.Field("coche", &Inventory::coche);
}

void Inventory::Update() {
  if (coche > 0) return;
  if (GameObject* car = scene().Find("Coche")) car->SetActive(false);
}

}  // namespace mimbelu
