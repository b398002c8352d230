#include "game/session/lobby.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_server.h"
#include "engine/render/rich_text.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/text.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"
#include "game/session/main_menu.h"
#include "game/session/network_discovery.h"
#include "game/session/vendle_network_manager.h"

namespace vendle {

namespace {

constexpr int kEditorBuildIndex = 1;

bool ServerRunning(engine::World& world) {
  engine::NetworkServer* server = world.TryGet<engine::NetworkServer>();
  return server && server->active();
}

}  // namespace

void Lobby::FixedUpdate() {
  if (isServer()) levelInfo = LevelManager::Level(world());
  if (!isServer()) LevelManager::SetLevel(world(), levelInfo);
  bool teams = levelInfo->teams;
  if (teamSelector) teamSelector->gameObject().SetActive(teams);
  Player::SelectedTeam(world()) = teams && teamSelector ? teamSelector->value() + 1 : 0;
  if (Player* local = Player::Local(world()))
    Player::cmdSetTeam(*local, Player::SelectedTeam(world()));
}

void Lobby::Update() {
  if (levelName) levelName->text = LevelDisplayName(world(), levelInfo);
}

std::string LevelDisplayName(engine::World& world, const LevelInfo& level) {
  const std::vector<LevelInfo>& levels = LevelManager::Levels(world);
  for (size_t i = 0; i < levels.size(); ++i) {
    if (levels[i] == level) return "Level " + LevelCaption(static_cast<int>(i));
  }
  LevelManager* manager = LevelManager::Instance(world);
  if (manager && !manager->customLevelName.empty()) {
    return engine::EscapeRichText(manager->customLevelName);
  }
  return ArenaCaption(level.name);
}

std::string LobbyStatus(const std::vector<WaitingPlayer>& players) {
  std::string list;
  for (const WaitingPlayer& player : players) {
    std::string colour = player.teamColor ? player.teamColor->WithAlpha(1).Hex() : "#ffffff";
    list += "<color=" + colour + ">" + engine::EscapeRichText(player.nickname) + "</color>, ";
  }
  if (!players.empty()) {
    list.erase(list.size() - 2);
    list += ".";
  }
  return "Waiting for players to connect...\n Players waiting: " + list;
}

void LobbyStart::StartBtn() {
  if (!engine::RequireServer(world(), "System.Void LobbyStart::StartBtn()")) return;
  if (engine::NetworkManager* manager = engine::NetworkManager::singleton(world())) {
    manager->ServerChangeScene(LevelManager::Level(world()).name);
  }
  if (NetworkDiscovery* discovery = VendleNetworkManager::Discovery(world()))
    discovery->StopDiscovery();
}

void LobbyStart::Start() {
  if (ServerRunning(world())) return;
  if (text) text->text = "Waiting for host to start...";
  world().Destroy(gameObject());
}

void LobbyStart::Update() {
  if (!ServerRunning(world()) || !text) return;
  std::vector<WaitingPlayer> waiting;
  for (Player* player : world().FindObjectsOfType<Player>()) {
    WaitingPlayer entry{player->nickname->value_or(""), std::nullopt};
    int team = player->team;
    if (team > 0 && team < static_cast<int>(player->teamColors.size())) {
      entry.teamColor = player->teamColors[static_cast<size_t>(team)];
    }
    waiting.push_back(entry);
  }
  text->text = LobbyStatus(waiting);
}

void LeaveSession::Leave() {
  if (VendleNetworkManager* manager = VendleNetworkManager::Instance(world())) manager->Leave();
}

void LeaveSession::Update() {
  engine::Input& input = world().Get<engine::Input>();
  if (input.GetKeyDown(engine::Key::kEscape) && !input.keyboardCapturedByUI) Leave();
}

void OpenLevelEditor::Open() {
  world().scenes().LoadScene(kEditorBuildIndex);
}

}  // namespace vendle
