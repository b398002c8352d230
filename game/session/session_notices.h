#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/remote_call.h"
#include "game/player/player.h"

namespace engine {
class RectTransform;
class Text;
class World;
}  // namespace engine

namespace vendle {

/// What the server tells every peer about a player of the session.
enum class PlayerNews : int32_t { kJoined, kLeft, kLost };

/// The notice about a player: "Ada joined", "Ada left", "Ada lost the connection".
std::string NewsLine(PlayerNews news, const std::string& nickname);

/// Shows `line` on this peer for SessionNotices::kShowSeconds of unscaled time, below the
/// notices already showing; a scene change keeps it.
void PostNotice(engine::World& world, std::string line);
/// The notices still showing on this peer, oldest first, at most SessionNotices::kMostShown.
std::vector<std::string> ShownNotices(engine::World& world);

/// The notice board of the lobby and of every level: short lines about players who join,
/// leave or are lost, and the host's pause.
class SessionNotices final : public engine::NetworkBehaviour {
 public:
  static constexpr double kShowSeconds = 5;
  static constexpr size_t kMostShown = 4;

  /// The panel behind the lines: shown while there are any, as tall as they need.
  engine::Ref<engine::RectTransform> board;
  engine::Ref<engine::Text> text;
  /// The height of one line on the board, and the margin above and below them.
  float lineHeight = 28;
  float margin = 10;

  /// Server: tells every peer, its own too, about a player. Without a board in the scene (a
  /// scene change under way) only this peer hears of it.
  static void Tell(engine::World& world, PlayerNews news, const std::string& nickname);

  void RpcNews(int32_t news, std::string nickname);
  static const engine::ClientCall<&SessionNotices::RpcNews> rpcNews;

  void Update() override;
};

}  // namespace vendle
