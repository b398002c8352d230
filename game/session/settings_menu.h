#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/common/settings.h"

namespace engine {
class Button;
class KeyCapture;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace vendle {

/// The settings panel (from the title screen and the pause menu), on the panel's own root: it
/// shows the World's settings, and every change is saved and takes effect at once. A key
/// binding's button listens for the next key or mouse button; Escape gives up listening, and
/// otherwise closes the panel.
class SettingsMenu final : public engine::Component {
 public:
  engine::Ref<engine::Toggle> fullscreen;
  engine::Ref<engine::Toggle> vsync;
  engine::Ref<engine::Toggle> ads;
  engine::Ref<engine::Toggle> overlay;
  engine::Ref<engine::Slider> masterVolume;
  engine::Ref<engine::Slider> effectsVolume;
  engine::Ref<engine::Slider> interfaceVolume;
  engine::Ref<engine::Slider> deadZone;
  std::array<std::array<engine::Ref<engine::Button>, kBindingSlots>, kActionCount> bindingButtons;
  engine::Ref<engine::KeyCapture> capture;
  /// What the last rebinding did ("Jump: Space", "W is already used by Jump").
  engine::Ref<engine::Text> status;

  /// Shows the panel with the current settings.
  void Open();
  void Close();
  /// Shown, or closed in this frame (whose Escape then belongs to it).
  bool open() const;
  /// Takes every widget's value into the settings, in effect at once; they are saved as soon
  /// as no pointer is held.
  void TakeWidgets();
  /// Makes the button of `action`'s `slot` start listening for a new binding when pressed.
  void WireBinding(engine::Button& button, Action action, size_t slot);
  void ResetKeys();
  /// The capture's outcomes: the new binding (or its refusal), or the old one kept.
  void OnCaptured();
  void OnCancelled();

  void Update() override;

 private:
  void Listen(Action action, size_t slot);
  void ShowSettings();
  void ShowBindings();
  void FocusRebound();
  void SaveWhenLetGo();

  Action listeningAction_ = Action::kWalkLeft;
  size_t listeningSlot_ = 0;
  uint64_t closedFrame_ = UINT64_MAX;
  bool unsaved_ = false;
};

/// Puts the settings that live in the World into effect (the advertisements); the window, the
/// controller and the sound follow them in their own places.
void ApplySettings(engine::World& world);

}  // namespace vendle
