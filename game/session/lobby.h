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
/// over, and every peer sends its team choice.
class Lobby final : public engine::NetworkBehaviour {
 public:
  /// Index 0, 1, ... chooses team 1, 2, ...; shown only on team levels.
  engine::Ref<engine::Dropdown> teamSelector;
  SyncVar<LevelInfo> levelInfo{this};
  /// Shows the chosen level's caption.
  engine::Ref<engine::Text> levelName;
  /// The status line (LobbyStart's text, which stays when a client's start button goes).
  engine::Ref<engine::Text> status;

  void FixedUpdate() override;
  void Update() override;
};

/// The caption of a level as the lists show it: "#01" for a catalogue level, the saved
/// level's display name while one is played, the arena's name for an arena, else the scene
/// name.
std::string LevelDisplayName(engine::World& world, const LevelInfo& level);

/// One player as the status line lists it.
struct WaitingPlayer {
  std::string nickname;
  /// Its team colour, or none for no team.
  std::optional<engine::Color> teamColor;
};

/// "Waiting for players to connect...", a line break, " Players waiting: " and the players
/// as rich text in their team colours (white without a team), separated by ", " and closed
/// by ".".
std::string LobbyStatus(const std::vector<WaitingPlayer>& players);

/// The lobby's start button and status line; on a client it only says what it waits for.
class LobbyStart final : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  /// Moves every peer to the current level and ends the advertisement. Host only.
  void StartBtn();

  void Start() override;
  void Update() override;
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
