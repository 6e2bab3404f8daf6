/*
 * Turns clicks on toys into changes to the scene's Inventory counters. Both click handlers filter
 * on the trigger kind and the enabled state, then fetch the Inventory through a shared lookup and
 * do nothing if there is none.
 */
#include "interaction/Juguetes.h"

#include "catalogue/Inventory.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace mimbelu {

MIMBELU_REFLECT(coche) {
  r.Field("trigger", &coche::trigger);
  r.Method("OnMouseUpAsButton", &coche::OnMouseUpAsButton);
}

MIMBELU_REFLECT(osito) {
  r.Field("trigger", &osito::trigger);
  r.Method("OnMouseUpAsButton", &osito::OnMouseUpAsButton);
}

// Searches anew on each call, so an Inventory that appears later is found. The caller owns
// avisado, which limits the warning to one per toy.
Inventory* InventarioDeLaEscena(const Component& quien, bool& avisado) {
  GameObject* go = quien.scene().Find("Inventory");
  Inventory* inventario = go ? go->GetComponent<Inventory>() : nullptr;
  if (!inventario && !avisado) {
    // Authored content without the counters' object: the click counts nothing.
    Log::Warning("no object \"Inventory\" with an Inventory: the toy's click counts nothing", &quien.gameObject());
    avisado = true;
  }
  return inventario;
}

void coche::OnMouseUpAsButton() {
  // Checked here because the method is also registered by name and can be reached other than by a
  // click.
  if (trigger != TriggerJuguete::OnClick || !enabled()) return;
  if (Inventory* inventario = InventarioDeLaEscena(*this, avisado_)) inventario->coche -= 1;
}

void osito::OnMouseUpAsButton() {
  if (trigger != TriggerJuguete::OnClick || !enabled()) return;
  if (Inventory* inventario = InventarioDeLaEscena(*this, avisado_)) {
    inventario->osito += 1;
    inventario->coins -= kPrecioOsito;
  }
}

}  // namespace mimbelu
