/*
 * Builds the settings dialog: switches and sliders on the left, key bindings on the right, and a
 * SettingsMenu component that receives pointers to the widgets. Switches and sliders report to one
 * shared handler, while the binding buttons are wired by the menu itself. The dialog is hidden
 * once everything is connected, and the menu is returned so that the caller can bind its own
 * button to Open.
 */
#include "content/ui/settings_panel.h"

#include "content/ui/theme.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/key_capture.h"
#include "engine/ui/panel.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/session/settings_menu.h"

namespace content {

namespace {

using engine::TextAlign;
using engine::ui::Box;
using vendle::Action;
using vendle::SettingsMenu;

constexpr engine::Vec2 kSize{1160, 660};
constexpr float kLeft = 40;         // the column of switches and sliders
constexpr float kKeys = 520;        // the column of key bindings
constexpr float kKeyButtons = 730;  // the first binding button of each row
constexpr float kKeyButtonWidth = 180;
constexpr float kKeyRow = 44;

// Adds a switch whose name is also its visible caption, so a shortcut such as "(F11)" ends up in
// the object's name too.
engine::Toggle& Switch(engine::Transform& at, const char* name, float y, SettingsMenu& menu) {
  engine::Toggle& toggle = engine::ui::CreateToggle(at, name, name, {{0, 1}, {kLeft, y}, {440, 38}});
  // The caption is looked up and may be absent; the switch then keeps its default look and still
  // works.
  if (engine::Text* caption = engine::ui::CaptionOf(toggle.gameObject())) {
    caption->color = theme::kText;
    caption->fontSize = theme::kSmallSize;
  }
  toggle.onValueChanged.Add(menu, &SettingsMenu::TakeWidgets);
  return toggle;
}

// Adds a label and a slider running from 0 to most. The label is 210 wide and the slider starts at
// 220 with a width of 220, so the row spans 440, the same as a switch.
engine::Slider& Level(engine::Transform& at, const char* name, float y, float most,
                      SettingsMenu& menu) {
  theme::Body(at, std::string(name) + " Label", name, {{0, 1}, {kLeft, y}, {210, 36}},
              TextAlign::kLeft)
      .fontSize = theme::kSmallSize;
  engine::Slider& slider =
      engine::ui::CreateSlider(at, name, {{0, 1}, {kLeft + 220, y}, {220, 30}}, 0, most);
  slider.fillColor = theme::kButton;
  slider.onValueChanged.Add(menu, &SettingsMenu::TakeWidgets);
  return slider;
}

// Lays out one row per action and one button per binding slot, so a new action gets its row
// without a change here. The rows grow downwards, though, so the dialog's height limits how many
// fit.
void KeyRows(engine::Transform& at, SettingsMenu& menu) {
  theme::Body(at, "Keys Heading", "Keys", {{0, 1}, {kKeys, -88}, {300, 36}}, TextAlign::kLeft)
      .color = theme::kTitle;
  for (size_t action = 0; action < vendle::kActionCount; ++action) {
    // Action 0 sits at -132, action 1 at -176, and so on down.
    const float y = -132 - static_cast<float>(action) * kKeyRow;
    const std::string caption(vendle::ActionCaption(static_cast<Action>(action)));
    theme::Body(at, caption, caption, {{0, 1}, {kKeys, y}, {200, 38}}, TextAlign::kLeft).fontSize =
        theme::kSmallSize;
    for (size_t slot = 0; slot < vendle::kBindingSlots; ++slot) {
      // Slot 0 starts at 730 and slot 1 at 730 + 190 = 920, which leaves 10 between the buttons.
      const float x = kKeyButtons + static_cast<float>(slot) * (kKeyButtonWidth + 10);
      // The caption stays empty here. Slots count from 0 in code but from 1 in the object's name.
      engine::Button& button = theme::QuietButton(at, caption + " " + std::to_string(slot + 1), "",
                                                  {{0, 1}, {x, y}, {kKeyButtonWidth, 38}});
      // Must follow QuietButton, which has already set the caption to the larger body size.
      theme::StyleCaption(button, theme::kText, theme::kSmallSize);
      menu.WireBinding(button, static_cast<Action>(action), slot);
    }
  }
  // One row step below the last action plus 8 more. Ten actions, for example, would give -132 -
  // 440 - 8 = -580.
  const float below = -132 - static_cast<float>(vendle::kActionCount) * kKeyRow - 8;
  // The width is two binding buttons and the gap between them, 370, so it lines up with a pair of
  // slots.
  engine::Button& reset = theme::QuietButton(
      at, "Reset Keys", "Reset keys", {{0, 1}, {kKeyButtons, below}, {2 * kKeyButtonWidth + 10, 40}});
  theme::StyleCaption(reset, theme::kText, theme::kSmallSize);
  reset.onClick.Add(menu, &SettingsMenu::ResetKeys);
}

}  // namespace

SettingsMenu& BuildSettingsPanel(engine::Transform& canvas) {
  engine::Panel& dialog = theme::Dialog(canvas, "Settings", kSize);
  // The menu component goes on the dimming layer, not on the inner panel, so deactivating its own
  // object hides the whole dialog.
  engine::GameObject& root = dialog.transform().parent()->gameObject();
  auto& menu = root.AddComponent<SettingsMenu>();
  engine::Transform& at = dialog.transform();
  theme::Heading(at, "Heading", "Settings", {{0.5f, 1}, {0, -22}, {600, 52}});

  menu.fullscreen = &Switch(at, "Fullscreen (F11)", -96, menu);
  menu.vsync = &Switch(at, "Vertical sync", -144, menu);
  menu.ads = &Switch(at, "House advertisements", -192, menu);
  menu.overlay = &Switch(at, "Network overlay (F3)", -240, menu);
  menu.masterVolume = &Level(at, "Master volume", -306, 1, menu);
  menu.effectsVolume = &Level(at, "Effects volume", -354, 1, menu);
  menu.interfaceVolume = &Level(at, "Interface volume", -402, 1, menu);
  // The upper end comes from Settings, so the slider cannot offer more than the limit declared
  // there.
  menu.deadZone = &Level(at, "Stick dead zone", -450, vendle::Settings::kLargestDeadZone, menu);
  KeyRows(at, menu);

  // A box without size: it draws nothing and only gives the key capture an object to live on
  // inside the dialog. Both ways a capture can end, a key or a cancel, lead back to the menu.
  auto& capture = engine::ui::CreateBox(at, "Key Capture", {{0, 0}, {}, {0, 0}})
                      .AddComponent<engine::KeyCapture>();
  capture.onCaptured.Add(menu, &SettingsMenu::OnCaptured);
  capture.onCancelled.Add(menu, &SettingsMenu::OnCancelled);
  menu.capture = &capture;
  // Under the sliders, beside the lowest key rows.
  engine::Text& status =
      theme::Body(at, "Status", "", {{0, 1}, {kLeft, -500}, {440, 72}}, TextAlign::kLeft);
  status.fontSize = theme::kSmallSize;
  status.wrap = true;
  status.color = theme::kMutedText;
  menu.status = &status;
  theme::QuietButton(at, "Back", "Back", {{0.5f, 0}, {0, 22}, {220, 52}})
      .onClick.Add(menu, &SettingsMenu::Close);
  root.SetActive(false);
  return menu;
}

}  // namespace content
