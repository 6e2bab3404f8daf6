#pragma once
// AtajoGUI: the developer's key for the vitals' debug overlay. F1 opens or closes it
// (ControlVariables::GUIswitch on the vitals object the fronts use); the game itself never does.
//   {"name": "AtajoGUI", "components": [{"type": "AtajoGUI"}]}
// `abrirAlEmpezar` (class-wide, set by the program's --overlay) opens it when the scene starts.
#include "engine/core/Component.h"

namespace mimbelu {

class AtajoGUI : public Component {
  MIMBELU_COMPONENT(AtajoGUI, Component)

  static bool abrirAlEmpezar;

  void Start() override;
  void Update() override;
};

}  // namespace mimbelu
