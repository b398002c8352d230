/*
 * Drives the pause menu from two flags: gamePaused, the host's pause shared with all peers, and
 * myGamePaused, this peer's own open menu. The menu shows while either is set, but only gamePaused
 * stops time. Update reads the input, changes the flags through PauseGame and UnpauseGame, and
 * then derives panels, buttons and hints from them. Level changes go through LevelManager or the
 * network manager, and a respawn is a request sent for the local player.
 */
#include "game/session/pause_menu.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_server.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/level_manager.h"
#include "game/common/settings.h"
#include "game/player/player.h"
#include "game/session/session_notices.h"
#include "game/session/settings_menu.h"
#include "game/session/vendle_network_manager.h"

namespace vendle {

std::string PauseMenu::EnterHint(const Settings& settings) {
  const auto& slots = settings.bindings[static_cast<size_t>(Action::kRespawn)];
  // The first bound slot names the key, so R gives "Press R or (Y) to enter"; with no slot bound
  // the controller button stands alone.
  auto bound = std::find_if(slots.begin(), slots.end(), [](const engine::Binding& b) { return b.bound(); });
  return bound == slots.end() ? "Press (Y) to enter"
                              : "Press " + engine::BindingName(*bound) + " or (Y) to enter";
}

bool PauseMenu::RunsServer() const {
  engine::NetworkServer* server = world().TryGet<engine::NetworkServer>();
  return server && server->active();
}

void PauseMenu::PauseGame() {
  // On a client just the local flag changes, because the shared one belongs to the server.
  if (RunsServer()) gamePaused = true;
  myGamePaused = true;
}

void PauseMenu::UnpauseGame() {
  if (RunsServer()) gamePaused = false;
  myGamePaused = false;
}

void PauseMenu::Respawn() {
  if (Player* local = Player::Local(world())) Player::cmdAskForRespawn(*local);
}

void PauseMenu::ForceRespawn() {
  // Where the level asks for it, the host reloads the whole scene for everybody; otherwise, and on
  // a client, just the local player is respawned.
  if (LevelManager::Level(world()).restartRespawn && RunsServer()) {
    RestartGame();
  } else {
    Respawn();
  }
  myGamePaused = false;
  if (RunsServer()) gamePaused = false;
}

void PauseMenu::RestartGame() {
  if (!engine::RequireServer(world(), "System.Void PauseMenu::RestartGame()")) return;
  if (engine::NetworkManager* manager = engine::NetworkManager::singleton(world())) {
    manager->ServerChangeScene(LevelManager::Level(world()).name);
  }
}

void PauseMenu::LoadOffset(int offset) {
  // Past either end of the level list the call does nothing.
  if (LevelManager::HasLevelOffset(world(), offset))
    LevelManager::ServerLoadLevel(world(), LevelManager::GetLevelOffset(world(), offset));
}

void PauseMenu::SkipLevel() {
  LoadOffset(1);
}

void PauseMenu::PrevLevel() {
  LoadOffset(-1);
}

// A client goes back to the main menu (the offline scene), never into the editor.
void PauseMenu::ExitGame() {
  if (VendleNetworkManager* manager = VendleNetworkManager::Instance(world())) manager->Leave();
  myGamePaused = false;
  if (RunsServer()) gamePaused = false;
  // A host's pause may have set the scale to 0, and the menu scene must not inherit it.
  world().time().timeScale = 1;
}

void PauseMenu::Update() {
  bool server = RunsServer();
  for (const auto& button : {restartButton, prev, skip}) {
    if (button) button->interactable = server;
  }
  // True for a host that has paused and for a client whose host has not. A client under the host's
  // pause gets true against false, so it cannot continue; the toggle below follows the same rule.
  if (continueButton) continueButton->interactable = gamePaused == server;
  engine::Input& input = world().Get<engine::Input>();
  bool settingsOpen = settings && settings->open();
  bool open = gamePaused || myGamePaused;
  // A controller's B closes the open menu, as it goes back everywhere else.
  bool toggle = Settings::Of(world()).Pressed(input, Action::kPause) ||
                input.GetPadButtonDown(engine::PadButton::kStart) ||
                (open && input.GetPadButtonDown(engine::PadButton::kB));
  // Ignored while the UI holds the keyboard or the settings panel is open, so the key that closes
  // the settings does not close this menu too.
  if (toggle && !input.keyboardCapturedByUI && !settingsOpen) {
    if (!open) {
      PauseGame();
    } else if (gamePaused == server) {
      UnpauseGame();
    }
  }
  // Compares with the last frame, so a client gets one notice when the pause begins, not one every
  // frame.
  if (gamePaused && !hostPauseSeen_ && !server) PostNotice(world(), "Paused by the host");
  hostPauseSeen_ = gamePaused;
  // Computed again rather than taken from open, since the toggle above may have changed the flags
  // in this frame.
  bool shown = gamePaused || myGamePaused;
  if (gamePaused) world().time().timeScale = 0;
  if (!shown) world().time().timeScale = 1;
  if (pauseMenu) pauseMenu->SetActive(shown);
  if (settings && !shown) settings->Close();
  const Settings& chosen = Settings::Of(world());
  if (controls && shown) controls->text = ControlsText(chosen);
  Player* local = Player::Local(world());
  bool canRespawn = local && local->Health() <= kRespawnHealth;
  if (respawn) respawn->SetActive(canRespawn);
  bool outside = local && !local->HasBody();
  if (enterHint) enterHint->SetActive(outside);
  if (enterHintText && outside) enterHintText->text = EnterHint(chosen);
  bool asked = !input.keyboardCapturedByUI && chosen.Pressed(input, Action::kRespawn);
  // While the menu is shown the respawn inputs are ignored. A true canRespawn also implies a local
  // player.
  if (canRespawn && !shown && (asked || input.GetPadButtonDown(kRespawnPadButton))) Respawn();
}

}  // namespace vendle
