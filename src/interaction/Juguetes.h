#pragma once
// The toys' small click behaviours. `coche` and `osito` are toy counters: a click on the toy (the
// engine's pointer-over-collider click, OnMouseUpAsButton) counts on the `Inventory` of the scene
// object named "Inventory"; only the `OnClick` trigger acts.
//
//   coche:  inventory.coche -= 1                 (at 0 the Inventory hides the object "Coche")
//   osito:  inventory.osito += 1, inventory.coins -= 5
#include "engine/core/Component.h"

namespace mimbelu {

class Inventory;

// What kind of pointer event a toy counter answers; only OnClick is acted on.
enum class TriggerJuguete { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4 };

// The "Inventory" object's counters, or null (logged once per component) when the scene has none.
Inventory* InventarioDeLaEscena(const Component& quien, bool& avisado);

class coche : public Component {
  MIMBELU_COMPONENT(coche, Component)

  TriggerJuguete trigger = TriggerJuguete::OnClick;

  void OnMouseUpAsButton() override;

private:
  bool avisado_ = false;
};

class osito : public Component {
  MIMBELU_COMPONENT(osito, Component)

  static constexpr int kPrecioOsito = 5;

  TriggerJuguete trigger = TriggerJuguete::OnClick;

  void OnMouseUpAsButton() override;

private:
  bool avisado_ = false;
};

}  // namespace mimbelu
