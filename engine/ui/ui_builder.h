#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/text_layout.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Button;
class Dropdown;
class HoldButton;
class InputField;
class Joystick;
class Panel;
class ScrollList;
class Slider;
class Text;
class Toggle;
enum class JoystickKind;

/// Helpers for scene builders: each makes an object under `parent` with a RectTransform
/// placed by `box`, the widget, and its caption where it has one.
namespace ui {

/// A fixed-size box: `anchor` is both the point of the parent and of the box that meet,
/// `position` the offset from there, `size` the size, all in canvas units.
struct Box {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position;
  Vec2 size{160, 48};
};

GameObject& CreateCanvas(World& world, std::string name, int sortingOrder = 0);
/// An object that fills its parent (inset on every side).
GameObject& CreateFill(Transform& parent, std::string name, float inset = 0);
GameObject& CreateBox(Transform& parent, std::string name, const Box& box);

Panel& CreatePanel(Transform& parent, std::string name, const Box& box, Color color);
Text& CreateText(Transform& parent, std::string name, std::string text, const Box& box,
                 float fontSize = 24, TextAlign align = TextAlign::kLeft);
Button& CreateButton(Transform& parent, std::string name, std::string label, const Box& box);
HoldButton& CreateHoldButton(Transform& parent, std::string name, std::string label, const Box& box);
/// The check box sits at the left; the caption fills the rest.
Toggle& CreateToggle(Transform& parent, std::string name, std::string label, const Box& box);
Slider& CreateSlider(Transform& parent, std::string name, const Box& box, float minValue = 0,
                     float maxValue = 1);
InputField& CreateInputField(Transform& parent, std::string name, std::string placeholder, const Box& box);
Dropdown& CreateDropdown(Transform& parent, std::string name, std::vector<std::string> options,
                         const Box& box);
ScrollList& CreateScrollList(Transform& parent, std::string name, const Box& box);
Joystick& CreateJoystick(Transform& parent, std::string name, JoystickKind kind, const Box& box);

/// The caption Text of a button-like widget made above.
Text* CaptionOf(GameObject& widget);

}  // namespace ui
}  // namespace engine
