/*
 * Turns left clicks into onClick calls; Press holds the interactable check, so calls made through
 * reflection obey it too.
 */
#include "engine/ui/Button.h"

#include "engine/core/Reflect.h"
#include "engine/ui/UIEventReflect.h"

namespace mimbelu {

MIMBELU_REFLECT(Button) {
  r.Field("onClick", &Button::onClick);
  r.Method("Press", &Button::Press);
}

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

}  // namespace mimbelu
