/*
 * Keeps a graphic's tint in step with the widget's state. The event handlers record hover, press
 * and selection in flags, and UpdateTint picks one colour from them; LateUpdate runs it again for
 * changes that come without an event.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"

namespace mimbelu {

MIMBELU_REFLECT(Selectable) {
  r.Field("interactable", &Selectable::interactable);
  r.Field("targetGraphic", &Selectable::targetGraphic);
  r.Field("normalColor", &Selectable::normalColor);
  r.Field("highlightedColor", &Selectable::highlightedColor);
  r.Field("pressedColor", &Selectable::pressedColor);
  r.Field("selectedColor", &Selectable::selectedColor);
  r.Field("disabledColor", &Selectable::disabledColor);
}

void Selectable::Awake() {
  EnsureRectTransform(gameObject());
  EnsureUiSystems(scene());
  // A graphic assigned beforehand is kept.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  UpdateTint();
}

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  // The first match wins: disabled, pressed, hovered, selected, normal. A selected widget under
  // the pointer therefore shows highlightedColor.
  if (!interactable) g->tint = disabledColor;
  else if (pointerDown_) g->tint = pressedColor;
  else if (pointerInside_) g->tint = highlightedColor;
  else if (selected_) g->tint = selectedColor;
  else g->tint = normalColor;
}

// The tint follows `interactable` even when code flips it between events.
void Selectable::LateUpdate() { UpdateTint(); }

void Selectable::OnDisable() {
  // Clears hover and press so that neither is still set when the widget is enabled again;
  // selected_ is kept.
  pointerInside_ = pointerDown_ = false;
  UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  UpdateTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  UpdateTint();
}
void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (IsInteractable())
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
  // Recorded even when not interactable; the disabled colour hides it in UpdateTint.
  pointerDown_ = true;
  UpdateTint();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  // Releasing another button leaves a held left press in place.
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
  UpdateTint();
}
void Selectable::OnSelect(BaseEventData&) {
  selected_ = true;
  UpdateTint();
}
void Selectable::OnDeselect(BaseEventData&) {
  selected_ = false;
  UpdateTint();
}

}  // namespace mimbelu
