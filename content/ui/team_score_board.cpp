/*
 * Builds the team score: a networked object with the TeamScore logic and, on a separate canvas,
 * the board and text it drives. The text starts empty, and the component gets both pointers once
 * the widgets exist.
 */
#include "content/ui/team_score_board.h"

#include "content/ui/theme.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "game/player/team_score.h"

namespace content {

namespace {
// Over the level, under the pause menu.
constexpr int kScoreCanvasOrder = 15;
// Light enough behind every team's colour.
constexpr engine::Color kBoard = engine::Color(1, 1, 1, 0.78f);
}  // namespace

void BuildTeamScore(engine::World& world, std::span<const engine::Color> teamColors) {
  engine::GameObject& object = world.CreateObject("Team Score");
  object.AddComponent<engine::NetworkIdentity>();
  auto& score = object.AddComponent<vendle::TeamScore>();
  // The colours are copied, so the caller's array need not outlive this call. Their order matters:
  // the index is the team number.
  score.teamColors.assign(teamColors.begin(), teamColors.end());

  engine::GameObject& canvas = theme::Canvas(world, "Score Canvas", kScoreCanvasOrder);
  engine::Panel& board =
      theme::Panel(canvas.transform(), "Score Board", {{0.5f, 1}, {0, -16}, {560, 52}});
  // Replaces the dark panel colour that theme::Panel has just applied.
  board.color = kBoard;
  engine::Text& text = theme::Body(board.transform(), "Score", "", {{0.5f, 0.5f}, {0, 0}, {540, 44}},
                                   engine::TextAlign::kCenter);
  text.fontSize = 28;
  text.wrap = false;
  score.board = &board.gameObject();
  score.text = &text;
}

}  // namespace content
