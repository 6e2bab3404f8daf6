/*
 * Toggles the vitals' debug overlay on F1, and at scene start opens it on request if still closed;
 * without a vitals instance both do nothing.
 */
#include "vitals/AtajoGUI.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "vitals/ControlVariables.h"

namespace mimbelu {

bool AtajoGUI::abrirAlEmpezar = false;

MIMBELU_REFLECT(AtajoGUI) {}

void AtajoGUI::Start() {
  if (abrirAlEmpezar && ControlVariables::instance && !ControlVariables::instance->GUI)
    ControlVariables::instance->GUIswitch();
}

void AtajoGUI::Update() {
  if (Input::GetKeyDown(Key::F1) && ControlVariables::instance) ControlVariables::instance->GUIswitch();
}

}  // namespace mimbelu
