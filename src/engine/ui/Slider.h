#pragma once
// Slider: a value between minValue and maxValue shown by a fill rectangle (and an optional
// handle); dragging on it sets the value.
//
//   slider->SetValue(50);            // clamped to the range; onValueChanged when it changes
//   float v = slider->value();
//   {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 30, "fillRect": "Fill Area/Fill"}
// The fill rectangle's anchors span the value's fraction of its parent (the fill area); its
// Image (the bars colour it) is `fillImage()`.
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace mimbelu {

class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IDragHandler {
  MIMBELU_COMPONENT(Slider, Selectable)

  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  Image* fillImage() const;

  void Awake() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

  // Reflection accessors.
  float GetValue() const { return value_; }
  void SetValueFromContent(float v) { Set(v, awake_); }

private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void FromPointer(const PointerEventData& e);
  float min_ = 0, max_ = 1, value_ = 0;
  bool awake_ = false;
};

}  // namespace mimbelu
