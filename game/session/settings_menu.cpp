/*
 * Fills the panel's widgets from the World's Settings and copies them back when they change.
 * Widget changes take effect in TakeWidgets but are only marked unsaved, and Update or Close
 * writes them; key changes are written at once. Rebinding runs from a binding button through
 * Listen to the capture, which ends in OnCaptured or OnCancelled. An unset toggle, slider or text
 * is skipped.
 */
#include "game/session/settings_menu.h"

#include "engine/ads/ad_service.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/key_capture.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"

namespace vendle {

namespace {

void Show(const engine::Ref<engine::Toggle>& toggle, bool on) {
  // Set without notifying, or a change handler that calls TakeWidgets would copy widgets not yet
  // filled over the settings.
  if (toggle) toggle->SetIsOnWithoutNotify(on);
}
void Show(const engine::Ref<engine::Slider>& slider, float value) {
  if (slider) slider->SetValueWithoutNotify(value);
}
void Take(const engine::Ref<engine::Toggle>& toggle, bool& value) {
  if (toggle) value = toggle->isOn();
}
void Take(const engine::Ref<engine::Slider>& slider, float& value) {
  if (slider) value = slider->value();
}

std::string BindingCaption(const engine::Binding& binding) {
  return binding.bound() ? engine::BindingName(binding) : "-";
}

}  // namespace

void ApplySettings(engine::World& world) {
  world.Get<engine::Ads>().shown = Settings::Of(world).ads;
}

void SettingsMenu::Open() {
  gameObject().SetActive(true);
  if (status) status->text = "Press a key's button, then the new key";
  ShowSettings();
}

void SettingsMenu::Close() {
  if (!gameObject().activeSelf()) return;
  // A slider can still be held when Escape closes the panel, before SaveWhenLetGo has written its
  // value.
  if (unsaved_) Settings::Save(world());
  unsaved_ = false;
  closedFrame_ = world().time().frameCount;
  gameObject().SetActive(false);
}

bool SettingsMenu::open() const {
  // Closed in frame 120, the panel still counts as open for the rest of 120 and not in 121.
  // closedFrame_ starts at UINT64_MAX so that a panel never closed matches no frame.
  return gameObject().activeSelf() || closedFrame_ == world().time().frameCount;
}

void SettingsMenu::ShowSettings() {
  const Settings& settings = Settings::Of(world());
  Show(fullscreen, settings.fullscreen);
  Show(vsync, settings.vsync);
  Show(ads, settings.ads);
  Show(overlay, settings.showOverlay);
  Show(masterVolume, settings.masterVolume);
  Show(effectsVolume, settings.effectsVolume);
  Show(interfaceVolume, settings.interfaceVolume);
  Show(deadZone, settings.deadZone);
  ShowBindings();
}

void SettingsMenu::ShowBindings() {
  const Settings& settings = Settings::Of(world());
  for (size_t action = 0; action < kActionCount; ++action) {
    for (size_t slot = 0; slot < kBindingSlots; ++slot) {
      engine::Button* button = bindingButtons[action][slot].get();
      engine::Text* caption = button ? engine::ui::CaptionOf(button->gameObject()) : nullptr;
      if (caption) caption->text = BindingCaption(settings.bindings[action][slot]);
    }
  }
}

// Reads every widget, not just the changed one, so ShowSettings must have filled them first.
void SettingsMenu::TakeWidgets() {
  Settings& settings = Settings::Of(world());
  Take(fullscreen, settings.fullscreen);
  Take(vsync, settings.vsync);
  Take(ads, settings.ads);
  Take(overlay, settings.showOverlay);
  Take(masterVolume, settings.masterVolume);
  Take(effectsVolume, settings.effectsVolume);
  Take(interfaceVolume, settings.interfaceVolume);
  Take(deadZone, settings.deadZone);
  ApplySettings(world());
  unsaved_ = true;
}

// A slider being dragged changes its value every frame; the file is written once it is let go.
void SettingsMenu::SaveWhenLetGo() {
  if (!unsaved_) return;
  for (const engine::Pointer& pointer : world().Get<engine::Input>().pointers()) {
    if (pointer.held) return;
  }
  Settings::Save(world());
  unsaved_ = false;
}

void SettingsMenu::WireBinding(engine::Button& button, Action action, size_t slot) {
  bindingButtons[static_cast<size_t>(action)][slot].Reset(&button);
  // The button keeps this handler and may outlive the menu, so it holds a Ref and does nothing
  // once get() is null.
  engine::Ref<SettingsMenu> self(this);
  button.onClick.Add([self, action, slot] {
    if (SettingsMenu* menu = self.get()) menu->Listen(action, slot);
  });
}

void SettingsMenu::Listen(Action action, size_t slot) {
  if (!capture) return;
  // Remembered because the capture's outcome arrives later without naming the action; OnCaptured
  // and FocusRebound read them back.
  listeningAction_ = action;
  listeningSlot_ = slot;
  engine::Button* button = bindingButtons[static_cast<size_t>(action)][slot].get();
  if (engine::Text* caption = button ? engine::ui::CaptionOf(button->gameObject()) : nullptr) {
    caption->text = "Press a key";
  }
  if (status) {
    status->text = "New key for " + std::string(ActionCaption(action)) + " (Escape: keep it)";
  }
  capture->Listen();
}

void SettingsMenu::OnCaptured() {
  Settings& settings = Settings::Of(world());
  const engine::Binding binding = capture->captured();
  // An empty result means the binding was taken; otherwise it holds the reason, and nothing is
  // saved.
  std::optional<std::string> refusal = settings.Rebind(listeningAction_, listeningSlot_, binding);
  if (status) {
    status->text = refusal ? *refusal
                           : std::string(ActionCaption(listeningAction_)) + ": " +
                                 engine::BindingName(binding);
  }
  if (!refusal) Settings::Save(world());
  // Needed after a refusal too: it replaces "Press a key" with the binding still in force.
  ShowBindings();
  FocusRebound();
}

void SettingsMenu::OnCancelled() {
  if (status) status->text = "Kept as it was";
  ShowBindings();
  FocusRebound();
}

void SettingsMenu::FocusRebound() {
  engine::Button* button = bindingButtons[static_cast<size_t>(listeningAction_)][listeningSlot_].get();
  if (button) world().Get<engine::UISystem>().SetFocus(button);
}

void SettingsMenu::ResetKeys() {
  Settings::Of(world()).bindings = DefaultBindings();
  Settings::Save(world());
  if (status) status->text = "Every key is back to its default";
  ShowBindings();
}

void SettingsMenu::Update() {
  SaveWhenLetGo();
  engine::Input& input = world().Get<engine::Input>();
  // While the UI holds the keyboard, as during a key capture, Escape must not also close the
  // panel.
  if (input.GetKeyDown(engine::Key::kEscape) && !input.keyboardCapturedByUI) Close();
}

}  // namespace vendle
