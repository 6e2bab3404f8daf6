#pragma once
// Scrollbar: a value from 0 to 1 and a handle whose length is `size` of the track. The value is
// kept and reported whether or not the scrollbar's object is active: a scroll view whose
// scrollbar is hidden still moves it, and listeners still hear it.
//
//   scrollbar->onValueChanged.AddListener([](float v) { ... });
//   scrollbar->SetValue(0.5f);   // clamped; listeners run when it changes
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace mimbelu {

class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
  MIMBELU_COMPONENT(Scrollbar, Selectable)

  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  int numberOfSteps = 0;  // 0: continuous
  UIEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  float GetValue() const { return value_; }
  float GetSize() const { return size_; }
  void SetValueFromContent(float v) { Set(v, awake_); }

private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  float value_ = 0, size_ = 0.2f;
  glm::vec2 offset_{0.0f};
  bool awake_ = false;
};

}  // namespace mimbelu
