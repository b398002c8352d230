#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/key.h"

namespace engine {

class Input;

/// What an action is bound to: a key, a mouse button (0 left, 1 right, 2 middle), or nothing.
struct Binding {
  Key key = Key::kUnknown;
  int mouseButton = -1;

  static Binding OfKey(Key key) { return {key, -1}; }
  static Binding OfMouse(int button) { return {Key::kUnknown, button}; }
  bool bound() const { return key != Key::kUnknown || mouseButton >= 0; }
  bool operator==(const Binding&) const = default;
};

/// "W", "LeftShift", "Mouse Left", "Mouse Right", "Mouse Middle"; "" for no binding.
std::string BindingName(const Binding& binding);
/// The binding of a name as BindingName writes it ("" is no binding); nullopt for a name
/// that is neither.
std::optional<Binding> BindingFromName(std::string_view name);

/// Held this frame (a mouse button the UI took does not count).
bool BindingHeld(const Input& input, const Binding& binding);
/// Went down this frame.
bool BindingPressed(const Input& input, const Binding& binding);

}  // namespace engine
