#pragma once
// Button: raises onClick when clicked (pressed and released on it without a drag) while
// interactable.
//
//   {"type": "Button", "onClick": [{"target": "Manager", "method": "BotonSacarConfiguracion"}]}
//   button->onClick.AddListener(this, [this] { ... });
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace mimbelu {

class Button : public Selectable, public IPointerClickHandler {
  MIMBELU_COMPONENT(Button, Selectable)

  UIEvent<> onClick;

  // What a click does; nothing while not interactable.
  void Press();
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace mimbelu
