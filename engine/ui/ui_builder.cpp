/*
 * Builds ready-made UI objects for scene code. The widget makers go through CreateBox, which
 * creates the child object and places its RectTransform; they then add one widget, set its fields
 * and return it for further changes. Buttons and toggles also get a caption on a child object,
 * which CaptionOf can find again.
 */
#include "engine/ui/ui_builder.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine::ui {

namespace {

// The label sits on a child object, so layout lists it after the widget and it is drawn on top.
// Text turns raycastTarget off, so presses on the label reach the widget below.
Text& AddCaption(GameObject& owner, std::string label, TextAlign align, float leftInset,
                 Color color) {
  GameObject& caption = owner.world().CreateObject("Text", &owner.transform());
  RectTransform& box = caption.AddComponent<RectTransform>();
  box.Stretch();
  // Shrinks the stretched box by leftInset and shifts its centre by half of that, so only the left
  // edge moves: an inset of 58 in a parent 160 wide gives width 102 centred at 109, from 58 to
  // 160.
  box.sizeDelta = {-leftInset, 0};
  box.anchoredPosition = {leftInset * 0.5f, 0};
  Text& text = caption.AddComponent<Text>();
  text.text = std::move(label);
  text.alignment = align;
  text.color = color;
  text.fontSize = 22;
  text.wrap = false;
  return text;
}

}  // namespace

// No RectTransform is added here: layout gives a canvas object without one the full screen
// rectangle.
GameObject& CreateCanvas(World& world, std::string name, int sortingOrder) {
  GameObject& object = world.CreateObject(std::move(name));
  object.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return object;
}

GameObject& CreateFill(Transform& parent, std::string name, float inset) {
  GameObject& object = parent.world().CreateObject(std::move(name), &parent);
  object.AddComponent<RectTransform>().Stretch(inset);
  return object;
}

GameObject& CreateBox(Transform& parent, std::string name, const Box& box) {
  GameObject& object = parent.world().CreateObject(std::move(name), &parent);
  object.AddComponent<RectTransform>().Place(box.anchor, box.position, box.size);
  return object;
}

Panel& CreatePanel(Transform& parent, std::string name, const Box& box, Color color) {
  Panel& panel = CreateBox(parent, std::move(name), box).AddComponent<Panel>();
  panel.color = color;
  return panel;
}

Text& CreateText(Transform& parent, std::string name, std::string text, const Box& box,
                 float fontSize, TextAlign align) {
  Text& label = CreateBox(parent, std::move(name), box).AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.alignment = align;
  return label;
}

Button& CreateButton(Transform& parent, std::string name, std::string label, const Box& box) {
  GameObject& object = CreateBox(parent, std::move(name), box);
  Button& button = object.AddComponent<Button>();
  AddCaption(object, std::move(label), TextAlign::kCenter, 0, Color::Bytes(20, 24, 32));
  return button;
}

HoldButton& CreateHoldButton(Transform& parent, std::string name, std::string label, const Box& box) {
  GameObject& object = CreateBox(parent, std::move(name), box);
  HoldButton& button = object.AddComponent<HoldButton>();
  button.normalColor = Color(1, 1, 1, 0.35f);
  button.pressedColor = Color(1, 1, 1, 0.7f);
  // Half the shorter side gives a circle for a square box and fully rounded ends for a longer one.
  button.cornerRadius = std::min(box.size.x, box.size.y) * 0.5f;
  AddCaption(object, std::move(label), TextAlign::kCenter, 0, Color::White());
  return button;
}

Toggle& CreateToggle(Transform& parent, std::string name, std::string label, const Box& box) {
  GameObject& object = CreateBox(parent, std::move(name), box);
  Toggle& toggle = object.AddComponent<Toggle>();
  // Toggle draws its square as wide as the box is high, unless the box is narrower, so the caption
  // starts 10 units past it: a height of 48 gives an inset of 58.
  AddCaption(object, std::move(label), TextAlign::kLeft, box.size.y + 10, Color::White());
  return toggle;
}

Slider& CreateSlider(Transform& parent, std::string name, const Box& box, float minValue, float maxValue) {
  Slider& slider = CreateBox(parent, std::move(name), box).AddComponent<Slider>();
  slider.minValue = minValue;
  slider.maxValue = maxValue;
  // Must follow the limits, because the value is clamped to them. Without it a slider from 5 to 10
  // would start at 0, below its range.
  slider.SetValueWithoutNotify(minValue);
  return slider;
}

InputField& CreateInputField(Transform& parent, std::string name, std::string placeholder, const Box& box) {
  InputField& field = CreateBox(parent, std::move(name), box).AddComponent<InputField>();
  field.placeholder = std::move(placeholder);
  return field;
}

Dropdown& CreateDropdown(Transform& parent, std::string name, std::vector<std::string> options,
                         const Box& box) {
  Dropdown& dropdown = CreateBox(parent, std::move(name), box).AddComponent<Dropdown>();
  dropdown.options = std::move(options);
  return dropdown;
}

ScrollList& CreateScrollList(Transform& parent, std::string name, const Box& box) {
  return CreateBox(parent, std::move(name), box).AddComponent<ScrollList>();
}

Joystick& CreateJoystick(Transform& parent, std::string name, JoystickKind kind, const Box& box) {
  Joystick& stick = CreateBox(parent, std::move(name), box).AddComponent<Joystick>();
  stick.kind = kind;
  return stick;
}

// Looks at direct children only and returns the first Text found, or null when there is none.
Text* CaptionOf(GameObject& widget) {
  for (Transform* child : widget.transform().children()) {
    if (Text* text = child->gameObject().GetComponent<Text>()) return text;
  }
  return nullptr;
}

}  // namespace engine::ui
