#pragma once
// Inventory: the toy counters, on the object named "Inventory". Clicking the toy car takes one
// from `coche`, clicking the teddy adds one to `osito` for 5 `coins` (the toys' own behaviours);
// once no car is left, the object named "Coche" is put away. Nothing else reads these counts.
#include "engine/core/Component.h"

namespace mimbelu {

class Inventory : public Component {
  MIMBELU_COMPONENT(Inventory, Component)

  int coins = 2000;
  int toy = 5;
  int osito = 5;
  int coche = 5;

  void Update() override;
};

}  // namespace mimbelu
