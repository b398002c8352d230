/*
 * Fills and shows the panel at the end of a run and carries out the host's choice. Awake hides the
 * panel until Show writes the texts, picks buttons or the waiting line by role, and reveals it.
 * The button handlers then load a level through LevelManager or leave the session.
 */
#include "game/session/run_results.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_server.h"
#include "engine/ui/text.h"
#include "game/common/format.h"
#include "game/common/level_manager.h"
#include "game/session/main_menu.h"
#include "game/session/vendle_network_manager.h"

namespace vendle {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

RunResults* RunResults::Find(engine::World& world) {
  return world.FindObjectOfType<RunResults>();
}

void RunResults::Awake() {
  SetShown(panel, false);
}

bool RunResults::RunsServer() const {
  // A World without a server object counts as a client.
  engine::NetworkServer* server = world().TryGet<engine::NetworkServer>();
  return server && server->active();
}

bool RunResults::shown() const {
  return panel && panel->activeSelf();
}

void RunResults::Show(float elapsed, float best, bool isNewBest) {
  if (levelName) levelName->text = ArenaCaption(LevelManager::Level(world()).name);
  if (runTime) runTime->text = "Time " + Format::Time(elapsed);
  if (bestTime) bestTime->text = "Best " + Format::Time(best);
  SetShown(newBest, isNewBest);
  bool host = RunsServer();
  // On the last level there is no offset of 1, so the host sees just retry and menu.
  SetShown(nextButton, host && LevelManager::HasLevelOffset(world(), 1));
  SetShown(retryButton, host);
  SetShown(menuButton, host);
  SetShown(waiting, !host);
  // Comes last, so the panel appears with its contents already set.
  SetShown(panel, true);
}

void RunResults::NextLevel() {
  // Repeats the conditions that Show used for the button, so a call made in any other state does
  // nothing.
  if (!RunsServer() || !LevelManager::HasLevelOffset(world(), 1)) return;
  LevelManager::ServerLoadLevel(world(), LevelManager::GetLevelOffset(world(), 1));
}

void RunResults::Retry() {
  if (!RunsServer()) return;
  LevelManager::ServerLoadLevel(world(), LevelManager::Level(world()));
}

// The host ends the session, which takes every client back to the menu as well.
void RunResults::Menu() {
  if (!RunsServer()) return;
  if (VendleNetworkManager* manager = VendleNetworkManager::Instance(world())) manager->Leave();
}

}  // namespace vendle
