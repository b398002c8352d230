#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"
#include "engine/render/color.h"
#include "game/common/level_info.h"
#include "game/common/level_info_wire.h"

namespace engine {
class Dropdown;
class GameObject;
class Text;
class World;
}  // namespace engine

namespace vendle {

class Player;

/// The lobby: every physics step the host publishes the level it will start, clients take it
/// over, and every peer sends its team choice; every peer lists the players and says where
/// friends join.
class Lobby final : public engine::NetworkBehaviour {
 public:
  /// Index 0, 1, ... chooses team 1, 2, ...; shown only on team levels.
  engine::Ref<engine::Dropdown> teamSelector;
  SyncVar<LevelInfo> levelInfo{this};
  /// Shows the chosen level's caption.
  engine::Ref<engine::Text> levelName;
  /// The status line: what this peer waits for and the players.
  engine::Ref<engine::Text> status;
  /// Where friends join (FriendsJoinAt).
  engine::Ref<engine::Text> address;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
};

/// "Friends join at 127.1.2.20:7777", more addresses joined by " or ".
std::string FriendsJoinAt(const std::vector<std::string>& addresses, int port);

/// The caption of a level as the lists show it: "#01" for a catalogue level, the saved
/// level's display name while one is played, the arena's name for an arena, else the scene
/// name. Plain text, as a player typed it: a rich-text label escapes it.
std::string LevelDisplayName(engine::World& world, const LevelInfo& level);

/// One player as the status line lists it.
struct WaitingPlayer {
  std::string nickname;
  /// Its team colour, or none for no team.
  std::optional<engine::Color> teamColor;
};

/// What the host's lobby waits for, and a client's.
inline constexpr const char* kHostWaits = "Waiting for players to connect...";
inline constexpr const char* kClientWaits = "Waiting for host to start...";

/// `waiting`, a line break, " Players waiting: " and the players as rich text in their team
/// colours (white without a team), separated by ", " and closed by ".".
std::string LobbyStatus(const std::string& waiting, const std::vector<WaitingPlayer>& players);

/// The lobby's start button, the host's alone: a client's goes when the lobby starts.
class LobbyStart final : public engine::Component {
 public:
  /// Moves every peer to the current level and ends the advertisement. Host only.
  void StartBtn();

  void Start() override;
};

/// Leaves the session from a button (host and clients alike); Escape does the same.
class LeaveSession final : public engine::Component {
 public:
  void Leave();
  void Update() override;
};

/// Loads the level editor (build index 1).
class OpenLevelEditor final : public engine::Component {
 public:
  void Open();
};

}  // namespace vendle
