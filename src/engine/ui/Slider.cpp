/*
 * Keeps a value within a range, shows it through the anchors of a fill and a handle, and sets it
 * from the pointer. Setters and pointer input all end in Set, which clamps, rounds if asked,
 * updates the anchors and then notifies. Content written before Awake raises no notification.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/UIEventReflect.h"

namespace mimbelu {

MIMBELU_REFLECT(Slider) {
  r.Field("fillRect", &Slider::fillRect);
  r.Field("handleRect", &Slider::handleRect);
  r.Field("direction", &Slider::direction);
  r.Field("wholeNumbers", &Slider::wholeNumbers);
  r.Property("minValue", &Slider::minValue, &Slider::SetMinValue);
  r.Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue);
  r.Property("value", &Slider::GetValue, &Slider::SetValueFromContent);
  r.Field("onValueChanged", &Slider::onValueChanged);
  r.Method("SetValue", &Slider::SetValue);
}

void Slider::Awake() {
  Selectable::Awake();
  awake_ = true;
  // Applies the final settings to the loaded value, since wholeNumbers is a plain field: 2.6
  // becomes 3 if it was switched on after the value was set.
  Set(value_, false);
  UpdateVisuals();
}

void Slider::SetMinValue(float v) {
  // Moving a limit can move the value and notify. Set the range before the value: 30 set against
  // the default 0 to 1 is stored as 1, and widening the range later does not bring it back.
  min_ = v;
  Set(value_, awake_);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, awake_);
}
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}
void Slider::SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

Image* Slider::fillImage() const { return fillRect ? fillRect->gameObject().GetComponent<Image>() : nullptr; }

void Slider::Set(float v, bool notify) {
  // The limits may be given in reverse, while std::clamp needs them in order. NaN falls back to
  // the lower one.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(std::isnan(v) ? lo : v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
  const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const float t = normalizedValue();
  if (RectTransform* f = fillRect.Get()) {
    // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
    f->anchorMin[axis] = reverse ? 1 - t : 0;
    f->anchorMax[axis] = reverse ? 1 : t;
  }
  if (RectTransform* h = handleRect.Get()) h->anchorMin[axis] = h->anchorMax[axis] = reverse ? 1 - t : t;
}

void Slider::FromPointer(const PointerEventData& e) {
  RectTransform* area = nullptr;
  // Prefers the handle's parent because the handle's anchors are fractions of it, which puts the
  // handle under the pointer. The fill's parent and then the slider's own rectangle stand in.
  if (handleRect && handleRect->parent()) area = dynamic_cast<RectTransform*>(handleRect->parent());
  if (!area && fillRect && fillRect->parent()) area = dynamic_cast<RectTransform*>(fillRect->parent());
  if (!area) area = dynamic_cast<RectTransform*>(&transform());
  if (!area) return;
  const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  const Rect r = area->rect();
  if (r.size()[axis] <= 0) return;
  const glm::vec2 local = area->ScreenToLocal(e.position);
  // In an area 200 long, a pointer 50 from the start gives 0.25, or 0.75 when reversed.
  float t = (local[axis] - r.min()[axis]) / r.size()[axis];
  if (reverse) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base handles selection and tint first; then the value jumps to the pointer.
  Selectable::OnPointerDown(e);
  if (e.button == PointerButton::Left && IsInteractable()) FromPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) FromPointer(e);
}

}  // namespace mimbelu
