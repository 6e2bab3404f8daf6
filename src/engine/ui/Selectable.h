#pragma once
// Selectable: the base of the interactive widgets (Button, Slider, Scrollbar, InputField). It
// tints its target graphic by state (normal, highlighted while hovered, pressed, selected,
// disabled while not interactable) and selects itself when pressed.
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace mimbelu {

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  MIMBELU_COMPONENT(Selectable, Component)

  bool interactable = true;
  Ref<Graphic> targetGraphic;  // default: the Graphic on the same object
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  // Interactable, enabled and active (what handlers check before acting).
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  bool hasSelection() const { return selected_; }

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

protected:
  void UpdateTint();

private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
};

}  // namespace mimbelu
