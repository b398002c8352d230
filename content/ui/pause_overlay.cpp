/*
 * Builds the in-level pause interface on two objects: a networked one holding the menu logic, and
 * a canvas holding the widgets. The logic object comes first because the buttons bind to its
 * PauseMenu as they are created. Pointers to the widgets are then stored in that component, which
 * is how it reaches them later. The dialog, the respawn button and the enter hint all start
 * hidden, while the small "II" button is left showing.
 */
#include "content/ui/pause_overlay.h"

#include "content/ui/settings_panel.h"
#include "content/ui/theme.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "game/session/host_stats.h"
#include "game/session/pause_menu.h"
#include "game/session/settings_menu.h"

namespace content {

namespace {

using vendle::PauseMenu;

// Above the touch controls.
constexpr int kPauseCanvasOrder = 20;
constexpr float kWidth = 380;

// Adds one button to the menu column; y is the offset from the panel's top edge. Callers step it
// by 68, which leaves a gap of 10 between buttons 58 high.
engine::Button& MenuButton(engine::Transform& at, const char* name, const char* label, float y,
                           PauseMenu& menu, void (PauseMenu::*action)(), bool quiet = true) {
  engine::ui::Box box{{0.5f, 1}, {0, y}, {kWidth, theme::kButtonHeight}};
  engine::Button& button =
      quiet ? theme::QuietButton(at, name, label, box) : theme::Button(at, name, label, box);
  // A null action leaves the button unwired, for a target that does not exist yet.
  if (action) button.onClick.Add(menu, action);
  return button;
}

}  // namespace

void BuildPauseMenu(engine::World& world) {
  engine::GameObject& object = world.CreateObject("Pause Menu");
  object.AddComponent<engine::NetworkIdentity>();
  auto& menu = object.AddComponent<PauseMenu>();
  object.AddComponent<vendle::HostStats>();

  engine::GameObject& canvasObject = theme::Canvas(world, "Pause Canvas", kPauseCanvasOrder);
  // The arrows and Enter walk and jump while the level plays; only the open menu navigates.
  canvasObject.GetComponent<engine::Canvas>()->keyboardNavigation = false;
  engine::Transform& canvas = canvasObject.transform();
  theme::QuietButton(canvas, "Pause", "II", {{0, 1}, {20, -20}, {64, 56}})
      .onClick.Add(menu, &PauseMenu::PauseGame);
  engine::Button& respawn = theme::Button(canvas, "Respawn", "Respawn",
                                          {{0.5f, 0}, {0, 40}, {260, theme::kButtonHeight}});
  respawn.onClick.Add(menu, &PauseMenu::Respawn);
  menu.respawn = &respawn.gameObject();
  engine::Panel& enter =
      theme::Panel(canvas, "Enter Hint", {{0.5f, 1}, {0, -104}, {520, 72}});
  menu.enterHintText = &theme::Heading(enter.transform(), "Enter", "", {{0.5f, 0.5f}, {0, 0}, {500, 60}});
  menu.enterHint = &enter.gameObject();

  engine::Panel& panel = theme::Dialog(canvas, "Pause Panel", {560, 680});
  engine::Transform& at = panel.transform();
  theme::Heading(at, "Heading", "Paused", {{0.5f, 1}, {0, -24}, {420, 52}});
  menu.continueButton =
      &MenuButton(at, "Continue", "Continue", -96, menu, &PauseMenu::UnpauseGame, false);
  MenuButton(at, "Force Respawn", "Respawn", -164, menu, &PauseMenu::ForceRespawn);
  menu.restartButton =
      &MenuButton(at, "Restart", "Restart level", -232, menu, &PauseMenu::RestartGame);
  menu.prev = &MenuButton(at, "Previous", "Previous level", -300, menu, &PauseMenu::PrevLevel);
  menu.skip = &MenuButton(at, "Skip", "Next level", -368, menu, &PauseMenu::SkipLevel);
  // Its target, the SettingsMenu, is only created further down, so the click is connected there.
  engine::Button& settings = MenuButton(at, "Open Settings", "Settings", -436, menu, nullptr);
  MenuButton(at, "Leave", "Leave game", -504, menu, &PauseMenu::ExitGame);
  engine::Text& controls = theme::Body(at, "Controls", "", {{0.5f, 0}, {0, 12}, {500, 96}});
  controls.fontSize = 16;
  controls.wrap = true;
  controls.color = theme::kMutedText;
  menu.controls = &controls;
  // Dialog returns the inner panel, whose parent is the dimming layer. Hiding that parent hides
  // both; hiding the panel alone would leave the screen dimmed.
  menu.pauseMenu = &at.parent()->gameObject();
  menu.pauseMenu->SetActive(false);
  menu.respawn->SetActive(false);
  menu.enterHint->SetActive(false);
  // Built on the same canvas as a sibling of the pause dialog, so hiding one does not hide the
  // other.
  vendle::SettingsMenu& settingsMenu = BuildSettingsPanel(canvas);
  settings.onClick.Add(settingsMenu, &vendle::SettingsMenu::Open);
  menu.settings = &settingsMenu;
}

}  // namespace content
