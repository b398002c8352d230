/*
 * Translates key and mouse bindings to and from their display names, and asks an Input whether a
 * binding is held or was just pressed. In each direction the mouse is considered before the
 * keyboard, so a binding with a valid mouse button ignores its key. Names must match exactly to be
 * read back.
 */
#include "engine/input/binding.h"

#include <array>

#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, Input::kMouseButtons> kMouseNames = {
    "Mouse Left", "Mouse Right", "Mouse Middle"};

}  // namespace

std::string BindingName(const Binding& binding) {
  // A button outside the table, say 5, falls through to the key's name here, whereas BindingHeld
  // and BindingPressed still pass it to Input, which answers false.
  if (binding.mouseButton >= 0 && binding.mouseButton < Input::kMouseButtons) {
    return std::string(kMouseNames[static_cast<size_t>(binding.mouseButton)]);
  }
  if (binding.key == Key::kUnknown) return "";
  return std::string(KeyName(binding.key));
}

std::optional<Binding> BindingFromName(std::string_view name) {
  if (name.empty()) return Binding{};
  for (size_t button = 0; button < kMouseNames.size(); ++button) {
    if (name == kMouseNames[button]) return Binding::OfMouse(static_cast<int>(button));
  }
  Key key = KeyFromName(name);
  if (key == Key::kUnknown) return std::nullopt;
  return Binding::OfKey(key);
}

bool BindingHeld(const Input& input, const Binding& binding) {
  if (binding.mouseButton >= 0) return input.GetMouseButton(binding.mouseButton);
  return binding.key != Key::kUnknown && input.GetKey(binding.key);
}

bool BindingPressed(const Input& input, const Binding& binding) {
  if (binding.mouseButton >= 0) return input.GetMouseButtonDown(binding.mouseButton);
  return binding.key != Key::kUnknown && input.GetKeyDown(binding.key);
}

}  // namespace engine
