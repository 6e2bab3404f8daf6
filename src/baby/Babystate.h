#pragma once
// Babystate: a band indicator. Of its children "feliz1" to "feliz5" exactly the one for the band
// of `happyness` is shown (0-19, 20-39, 40-59, 60-79, 80 and above), and "clean1" to "clean5"
// the same for `clean`; a negative value shows none. Whoever places it sets the two values.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class Babystate : public Component {
  MIMBELU_COMPONENT(Babystate, Component)

  int32_t happyness = 0;
  int32_t clean = 0;

  void Awake() override;
  void Update() override;

private:
  // Shows the child for the band of `valor`, hides the other four.
  static void MuestraBanda(const std::array<Ref<GameObject>, 5>& hijos, int32_t valor);
  std::array<Ref<GameObject>, 5> feliz_, limpio_;
};

}  // namespace mimbelu
