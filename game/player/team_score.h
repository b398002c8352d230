#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/net/network_behaviour.h"
#include "engine/render/color.h"
#include "game/common/teams.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace vendle {

/// The score of a level played in teams: for every team, the number of the other teams'
/// players who lost their heads since the level started. The server counts, every peer shows
/// the teams that have players in `text` on its `board` (hidden outside team levels).
class TeamScore final : public engine::NetworkBehaviour {
 public:
  /// What a score may hold on the wire.
  static constexpr engine::Limit<int32_t> kScoreLimit{.min = 0};

  SyncVar<int32_t> team1{this, 0, kScoreLimit};
  SyncVar<int32_t> team2{this, 0, kScoreLimit};
  SyncVar<int32_t> team3{this, 0, kScoreLimit};
  SyncVar<int32_t> team4{this, 0, kScoreLimit};
  /// The colours of teams 0 to kTeamCount, as the players wear them.
  std::vector<engine::Color> teamColors;
  engine::Ref<engine::GameObject> board;
  engine::Ref<engine::Text> text;

  /// The level's score, or nullptr.
  static TeamScore* Instance(engine::World& world);
  /// Server: a player of `team` lost its head; every other team scores.
  static void CountHeadLoss(engine::World& world, int team);

  /// The score of `team` (1 to kTeamCount); 0 for any other number.
  int32_t Score(int team) const;
  /// "Team 1: 2   Team 3: 0", each in its team's colour, for the teams in `teams` (ascending).
  std::string Line(const std::vector<int>& teams) const;

  void Awake() override;
  void Update() override;

 private:
  // The scores by team number - 1.
  std::array<SyncVar<int32_t>*, kTeamCount> scores_{&team1, &team2, &team3, &team4};
};

}  // namespace vendle
