#pragma once
// ScrollRect: a scroll view. Dragging moves `content` inside `viewport` (default: its own
// rectangle) along the enabled axes, with elastic or clamped edges and inertia after release;
// the mouse wheel scrolls too. Linked scrollbars follow the position and move it.
//
//   scroll->StopMovement();            // velocity to zero
//   scroll->SetEnabled(false);         // ignores drags until enabled again
//   glm::vec2 p = scroll->normalizedPosition();   // 0..1; y = 1 is the top
// The drag target of the gesture is the scroll view's object; an item bar that turns the
// gesture into an item drag sends it a pointer-up and an end-drag (EventSystem::SendEndDrag).
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIEvent.h"

namespace mimbelu {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  MIMBELU_COMPONENT(ScrollRect, Component)

  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  UIEvent<glm::vec2> onValueChanged;

  glm::vec2 velocity{0.0f};
  bool dragging() const { return dragging_; }
  void StopMovement() { velocity = {0, 0}; }

  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(glm::vec2 p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

private:
  RectTransform* View();
  void UpdateBounds();
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetContentPosition(glm::vec2 p);
  void SetNormalizedAxis(float value, int axis);
  void UpdateScrollbars();
  void Subscribe();

  Rect viewBounds_{}, contentBounds_{};
  glm::vec2 pointerStart_{0.0f}, contentStart_{0.0f}, prevPosition_{0.0f};
  Rect prevContentBounds_{}, prevViewBounds_{};
  bool dragging_ = false;
  bool updatingScrollbars_ = false;
  bool hasPrev_ = false;
  Ref<Scrollbar> subscribedH_, subscribedV_;
  EventToken tokenH_ = 0, tokenV_ = 0;
};

}  // namespace mimbelu
