#pragma once

#include "engine/core/event_list.h"
#include "engine/ui/widget.h"

namespace engine {

/// A horizontal slider from minValue (left) to maxValue (right); pressing or dragging
/// moves the handle to the pointer.
class Slider final : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  EventList onValueChanged;
  Color fillColor = Color::Bytes(70, 140, 230);
  /// The share of the range one step of Left or Right moves the value.
  float keyStep = 0.05f;

  float value() const { return value_; }
  /// Clamps (and rounds, with wholeNumbers) the value; onValueChanged runs when it changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value) { value_ = Constrain(value); }
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

  void Draw(UIDrawContext& context) override;
  void OnPointerDown(const PointerEvent& event) override { MoveTo(event); }
  void OnDrag(const PointerEvent& event) override { MoveTo(event); }
  bool OnSideways(int direction) override;

 private:
  float Constrain(float value) const;
  void MoveTo(const PointerEvent& event);
  float value_ = 0;
};

}  // namespace engine
