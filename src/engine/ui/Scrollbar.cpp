/*
 * Maps a value from 0 to 1 onto the anchors of a handle, and maps presses and drags back onto the
 * value. Value changes all pass through Set, which clamps, snaps to a step, moves the handle and
 * then tells listeners. OnDrag relies on OnBeginDrag having stored where the handle was grabbed.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/ui/UIEventReflect.h"

namespace mimbelu {

MIMBELU_REFLECT(Scrollbar) {
  r.Field("handleRect", &Scrollbar::handleRect);
  r.Field("direction", &Scrollbar::direction);
  r.Field("numberOfSteps", &Scrollbar::numberOfSteps);
  r.Property("size", &Scrollbar::GetSize, &Scrollbar::SetSize);
  // Notifies only once awake_ is set, so a value written before Awake moves the handle without
  // calling listeners.
  r.Property("value", &Scrollbar::GetValue, &Scrollbar::SetValueFromContent);
  r.Field("onValueChanged", &Scrollbar::onValueChanged);
  r.Method("SetValue", &Scrollbar::SetValue);
}

void Scrollbar::Awake() {
  Selectable::Awake();
  awake_ = true;
  UpdateVisuals();
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
  // std::clamp would pass NaN through, so NaN becomes 0 first.
  size_ = std::clamp(std::isnan(s) ? 0.0f : s, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  v = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
  // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. The test also keeps a single step from
  // dividing by zero.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
  const bool changed = v != value_;
  value_ = v;
  UpdateVisuals();
  // Reported whatever the scrollbar's own active state: hidden scrollbars still drive lists.
  if (changed && notify) onValueChanged.Invoke(v);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.Get();
  if (!h) return;
  const int a = axis();
  const float steps = numberOfSteps > 1 ? static_cast<float>(numberOfSteps) : 0.0f;
  const float s = steps > 0 ? std::max(size_, 1.0f / steps) : size_;
  // Size 0.2 and value 0.25 give anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
  float lo = value_ * (1 - s);
  if (reversed()) lo = 1 - s - lo;
  h->anchorMin[a] = lo;
  h->anchorMax[a] = lo + s;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  RectTransform* h = handleRect.Get();
  auto* track = h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
  if (!track) return;
  const glm::vec2 local = h->ScreenToLocal(e.position);
  if (h->rect().Contains(local)) return;  // pressing the handle starts a drag
  // A press on the track pages towards the pointer.
  const glm::vec2 tl = track->ScreenToLocal(e.position);
  const glm::vec2 hl = track->ScreenToLocal(glm::vec2(h->ScreenRect().center()));
  const int a = axis();
  float dir = tl[a] > hl[a] ? 1.0f : -1.0f;
  if (reversed()) dir = -dir;
  // Pages by one handle length, but at least 0.05 so that a tiny handle still moves; Set clamps
  // the ends.
  SetValue(value_ + dir * std::max(size_, 0.05f));
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  // Stays zero when the press was beside the handle, so the drag then centres the handle on the
  // pointer.
  offset_ = {0, 0};
  if (RectTransform* h = handleRect.Get()) {
    const glm::vec2 local = h->ScreenToLocal(e.pressPosition);
    if (h->rect().Contains(local)) offset_ = local - h->rect().center();
  }
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  RectTransform* h = handleRect.Get();
  auto* track = h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
  if (!track) return;
  const int a = axis();
  const Rect r = track->rect();
  const float handleLen = r.size()[a] * size_;
  // The handle's centre can cover only the track less one handle length: on a track of 200 with
  // size 0.2 that is 160, and a pointer 100 from the start gives (100 - 20) / 160 = 0.5. A
  // full-size handle has no travel and would divide by zero.
  const float travel = r.size()[a] - handleLen;
  if (travel <= 0) return;
  const glm::vec2 local = track->ScreenToLocal(e.position) - offset_;
  float t = (local[a] - r.min()[a] - handleLen * 0.5f) / travel;
  if (reversed()) t = 1 - t;
  SetValue(t);
}

}  // namespace mimbelu
