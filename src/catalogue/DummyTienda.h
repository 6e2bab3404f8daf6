#pragma once
// DummyTienda: the turntable of the shop's 3D preview. On the preview holder (tagged
// "dumitienda"), it turns its object, and so the model shown under it, about the object's own
// up axis at a steady rate of frame time.
#include "engine/core/Component.h"

namespace mimbelu {

class DummyTienda : public Component {
  MIMBELU_COMPONENT(DummyTienda, Component)

  static constexpr float kGradosPorSegundo = 30.0f;

  void Update() override;
};

}  // namespace mimbelu
