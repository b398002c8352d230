/*
 * Keeps the peers of a lobby agreed on the level and shows who is waiting. The level flows from
 * the host's LevelManager through a SyncVar into each client's LevelManager, while team choices
 * travel as commands from each peer's own player. The level and status labels are rebuilt from
 * that state every frame. The start button then moves the session to the level's scene, and the
 * other components leave the session or open the editor.
 */
#include "game/session/lobby.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/network_manager.h"
#include "engine/net/broadcast_addresses.h"
#include "engine/net/network_server.h"
#include "engine/net/tcp_transport.h"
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

// At most this many of the host's addresses are shown.
constexpr size_t kShownAddresses = 3;

// Where friends join this session: the host's network addresses (this machine's own when it
// has none) on its port, or the address this client joined.
std::string JoinLine(engine::World& world) {
  engine::NetworkManager* manager = engine::NetworkManager::singleton(world);
  auto* tcp = manager ? manager->GetComponent<engine::TcpTransport>() : nullptr;
  if (!tcp) return "";
  // A client repeats the address and port it joined with, while the host below reports the port
  // its transport has actually bound.
  if (!ServerRunning(world)) return FriendsJoinAt({manager->networkAddress}, tcp->port);
  std::vector<std::string> addresses = engine::NetworkAddresses(engine::SystemInterfaces());
  if (addresses.empty()) addresses.push_back("127.0.0.1");
  if (addresses.size() > kShownAddresses) addresses.resize(kShownAddresses);
  return FriendsJoinAt(addresses, tcp->boundPort());
}

// Every player of the session, as this peer has them, in the order they joined.
std::vector<WaitingPlayer> Waiting(engine::World& world) {
  std::vector<Player*> players = world.FindObjectsOfType<Player>();
  std::sort(players.begin(), players.end(), [](const Player* a, const Player* b) {
    // The net id breaks ties, so players with equal slots keep one order from frame to frame: (2,
    // 7) comes before (2, 9).
    return std::pair(a->joinSlot.value(), a->netId()) < std::pair(b->joinSlot.value(), b->netId());
  });
  std::vector<WaitingPlayer> waiting;
  for (Player* player : players) {
    WaitingPlayer entry{player->nickname->value_or(""), std::nullopt};
    int team = player->team;
    // Team 0 means no team, and a number past the colour table also gets no colour instead of
    // reading out of range. With five colours, teams 1 to 4 have one.
    if (team > 0 && team < static_cast<int>(player->teamColors.size())) {
      entry.teamColor = player->teamColors[static_cast<size_t>(team)];
    }
    waiting.push_back(entry);
  }
  return waiting;
}

}  // namespace

void Lobby::Start() {
  // Filled once when the lobby starts, unlike the labels Update rewrites.
  if (address) address->text = engine::EscapeRichText(JoinLine(world()));
}

void Lobby::FixedUpdate() {
  // The host publishes and clients copy, so the code below and LevelDisplayName see the same level
  // on every peer.
  if (isServer()) levelInfo = LevelManager::Level(world());
  if (!isServer()) LevelManager::SetLevel(world(), levelInfo);
  bool teams = levelInfo->teams;
  if (teamSelector) teamSelector->gameObject().SetActive(teams);
  // Dropdown index 0 becomes team 1, and index 2 becomes team 3. A solo level resets the choice to
  // 0, whatever the hidden dropdown still holds.
  Player::SelectedTeam(world()) = teams && teamSelector ? teamSelector->value() + 1 : 0;
  // Sent every step, so a local player that appears after the choice was made still receives it.
  if (Player* local = Player::Local(world()))
    Player::cmdSetTeam(*local, Player::SelectedTeam(world()));
}

void Lobby::Update() {
  if (levelName) levelName->text = engine::EscapeRichText(LevelDisplayName(world(), levelInfo));
  if (status) {
    // LobbyStatus returns finished rich text with the nicknames already escaped; escaping it again
    // would show its colour tags as text.
    status->text = LobbyStatus(ServerRunning(world()) ? kHostWaits : kClientWaits, Waiting(world()));
  }
}

std::string FriendsJoinAt(const std::vector<std::string>& addresses, int port) {
  std::string line = "Friends join at ";
  for (size_t i = 0; i < addresses.size(); ++i) {
    line += (i > 0 ? " or " : "") + addresses[i] + ":" + std::to_string(port);
  }
  return line;
}

std::string LevelDisplayName(engine::World& world, const LevelInfo& level) {
  const std::vector<LevelInfo>& levels = LevelManager::Levels(world);
  for (size_t i = 0; i < levels.size(); ++i) {
    // Index 2 gives "Level #03".
    if (levels[i] == level) return "Level " + LevelCaption(static_cast<int>(i));
  }
  LevelManager* manager = LevelManager::Instance(world);
  // Asked before the arena fallback, because the scene name of a saved level is the shared custom
  // scene. An arena therefore shows its own name only while customLevelName is empty.
  if (manager && !manager->customLevelName.empty()) return manager->customLevelName;
  return ArenaCaption(level.name);
}

std::string LobbyStatus(const std::string& waiting, const std::vector<WaitingPlayer>& players) {
  std::string list;
  for (const WaitingPlayer& player : players) {
    std::string colour = player.teamColor ? player.teamColor->WithAlpha(1).Hex() : "#ffffff";
    list += "<color=" + colour + ">" + engine::EscapeRichText(player.nickname) + "</color>, ";
  }
  // Replaces the last ", " with a full stop, so "Ann, Bo, " ends as "Ann, Bo." inside its tags.
  // Without the guard, an empty list would make size() - 2 wrap around and erase would throw.
  if (!players.empty()) {
    list.erase(list.size() - 2);
    list += ".";
  }
  return waiting + "\n Players waiting: " + list;
}

void LobbyStart::StartBtn() {
  if (!engine::RequireServer(world(), "System.Void LobbyStart::StartBtn()")) return;
  if (engine::NetworkManager* manager = engine::NetworkManager::singleton(world())) {
    manager->ServerChangeScene(LevelManager::Level(world()).name);
  }
  // Ends the LAN advertisement once the session leaves the lobby.
  if (NetworkDiscovery* discovery = VendleNetworkManager::Discovery(world()))
    discovery->StopDiscovery();
}

void LobbyStart::Start() {
  // Checked only once, so the server has to be running before the lobby scene starts, or the host
  // loses its button too.
  if (!ServerRunning(world())) world().Destroy(gameObject());
}

void LeaveSession::Leave() {
  if (VendleNetworkManager* manager = VendleNetworkManager::Instance(world())) manager->Leave();
}

void LeaveSession::Update() {
  engine::Input& input = world().Get<engine::Input>();
  // Escape pressed while the interface holds the keyboard, as when typing, does not end the
  // session.
  if (input.GetKeyDown(engine::Key::kEscape) && !input.keyboardCapturedByUI) Leave();
}

void OpenLevelEditor::Open() {
  world().scenes().LoadScene(kEditorBuildIndex);
}

}  // namespace vendle
