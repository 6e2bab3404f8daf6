#pragma once
// ParticulaEstrella: a star sprite paid out by a reward. When created it flies in half a second
// to the star counter (the object tagged "estrellitas"), to the counter's anchored x at y = -2,
// and is destroyed on arrival. Without a counter in the scene it is destroyed at once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace mimbelu {

class RectTransform;

class ParticulaEstrella : public Component {
  MIMBELU_COMPONENT(ParticulaEstrella, Component)

  static constexpr float kFlightSeconds = 0.5f;
  Ref<RectTransform> target;  // the star counter's rectangle
  float targetx = 0;
  float targety = -2;

  void Start() override;
};

}  // namespace mimbelu
