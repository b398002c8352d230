/*
 * Keeps a score for each team on the server and shows it on every peer. A head loss writes to the
 * synced slots through the pointer array, and each frame the label is rebuilt from those slots for
 * the teams that have players now.
 */
#include "game/player/team_score.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/world_instance.h"
#include "engine/ui/text.h"
#include "game/common/level_manager.h"
#include "game/player/player.h"

namespace vendle {

TeamScore* TeamScore::Instance(engine::World& world) {
  return engine::WorldInstance<TeamScore>::Of(world);
}

void TeamScore::CountHeadLoss(engine::World& world, int team) {
  TeamScore* score = Instance(world);
  if (!score || !score->isServer() || !LevelManager::Level(world).teams) return;
  if (team < 1 || team > kTeamCount) return;
  // When team 2 loses a head, its own score stays and each other team gains one point.
  for (int other = 1; other <= kTeamCount; ++other) {
    if (other == team) continue;
    SyncVar<int32_t>& slot = *score->scores_[other - 1];
    slot = slot + 1;
  }
}

int32_t TeamScore::Score(int team) const {
  return team >= 1 && team <= kTeamCount ? scores_[team - 1]->value() : 0;
}

std::string TeamScore::Line(const std::vector<int>& teams) const {
  std::string line;
  for (int team : teams) {
    if (!line.empty()) line += "     ";
    // A team beyond the end of the colour list is written in white.
    std::string colour =
        team < static_cast<int>(teamColors.size()) ? teamColors[team].Hex() : "#ffffff";
    line += "<color=" + colour + ">Team " + std::to_string(team) + ": " +
            std::to_string(Score(team)) + "</color>";
  }
  return line;
}

void TeamScore::Awake() {
  engine::WorldInstance<TeamScore>::Register(*this);
}

void TeamScore::Update() {
  bool teams = LevelManager::Level(world()).teams;
  if (board) board->SetActive(teams);
  engine::Text* label = text.get();
  if (!label || !teams) return;
  std::vector<int> present;
  for (const engine::Ref<Player>& ref : Player::Players(world())) {
    const Player* player = ref.get();
    if (player && player->team >= 1 && player->team <= kTeamCount) present.push_back(player->team);
  }
  // Sorting must come first because unique drops only equal neighbours: teams 3, 1, 3 become 1, 3,
  // 3 and then 1, 3.
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());
  label->text = Line(present);
}

}  // namespace vendle
