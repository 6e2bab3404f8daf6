#include "vitals/AtajoGUI.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

MIMBELU_REFLECT(AtajoGUI) {}

void AtajoGUI::Update() {
  if (Input::GetKeyDown(Key::F1) && ControlVariables::instance) ControlVariables::instance->GUIswitch();
}

}  // namespace mimbelu
