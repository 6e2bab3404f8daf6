#pragma once
// ControDeSonidosDumi: a silent receiver of the baby's named sound calls, for objects whose
// animations share the baby's events ("suena" with a sound name) but make no sound.
#include <string>

#include "engine/core/Component.h"

namespace mimbelu {

class ControDeSonidosDumi : public Component {
  MIMBELU_COMPONENT(ControDeSonidosDumi, Component)

  void suena(std::string sonido);  // does nothing
};

}  // namespace mimbelu
