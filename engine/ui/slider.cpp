/*
 * Keeps a value within two limits and maps it to a handle position and back. Pointer and key
 * changes both end in SetValue, which constrains the value and notifies only on a real change.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Constrain(float value) const {
  float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
  value = math::Clamp(value, low, high);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float value) {
  value = Constrain(value);
  if (value == value_) return;
  value_ = value;
  onValueChanged.Invoke();
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return math::Clamp01((value_ - minValue) / (maxValue - minValue));
}

bool Slider::OnSideways(int direction) {
  if (!interactable) return false;
  // Over 0 to 10 the default keyStep gives 0.5, which whole numbers raise to 1. A reversed range
  // makes the step negative, so Right still moves the handle right.
  float step = keyStep * (maxValue - minValue);
  // A step of whole numbers moves by one at least, or rounding would undo it.
  if (wholeNumbers) step = std::copysign(std::max(std::abs(step), 1.0f), step);
  SetValue(value_ + static_cast<float>(direction) * step);
  // True even at the end of the range, so the key press does not move the focus instead.
  return true;
}

void Slider::MoveTo(const PointerEvent& event) {
  if (!interactable) return;
  const Rect& box = rect();
  float knob = box.height * 0.5f;
  // The handle's centre stays half a height from either end; the floor of 1 prevents a division by
  // zero.
  float usable = std::max(box.width - 2 * knob, 1.0f);
  SetNormalizedValue(math::Clamp01((event.position.x - box.x - knob) / usable));
}

void Slider::Draw(UIDrawContext& context) {
  const Rect& box = rect();
  float knob = box.height * 0.5f;
  float track = box.height * 0.3f;
  Rect full{box.x + knob * 0.5f, box.center().y - track * 0.5f, box.width - knob, track};
  context.FillRect(full, Color::Bytes(60, 66, 80), track * 0.5f);
  float t = normalizedValue();
  float handleX = box.x + knob + t * (box.width - 2 * knob);
  Rect filled{full.x, full.y, handleX - full.x, track};
  context.FillRect(filled, interactable ? fillColor : disabledColor, track * 0.5f);
  context.FillCircle({handleX, box.center().y}, knob * 0.9f, StateColor());
}

}  // namespace engine
