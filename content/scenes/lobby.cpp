/*
 * Builds the waiting room: a walled floor with one spawn point, and a canvas panel from which a
 * player picks a team, starts or leaves. The Lobby component receives pointers to the level name,
 * team selector and status text, while button clicks go to the separate LobbyStart and
 * LeaveSession components.
 */
#include "game/session/lobby.h"

#include "content/parts/scene_parts.h"
#include "content/player/player_template.h"
#include "content/scenes/scenes.h"
#include "content/ui/session_notices.h"
#include "content/ui/theme.h"
#include "engine/core/world.h"
#include "engine/net/network_identity.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "game/common/teams.h"
#include "game/player/spawnpoint.h"

namespace content {

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color kFloor = Color::Bytes(70, 82, 104);

// A room where the joined players' figures stand while they wait.
void BuildRoom(engine::World& world) {
  // The floor is 2 high around y = -1, so its top is y = 0 and the spawn lies half a unit above
  // it. The walls' inner faces are at -11.5 and 11.5.
  BuildCameraHolder(world);
  StaticBlock(world, "Floor", {0, -1}, {40, 2}, kFloor);
  StaticBlock(world, "Left Wall", {-12, 4}, {1, 10}, kFloor);
  StaticBlock(world, "Right Wall", {12, 4}, {1, 10}, kFloor);
  engine::GameObject& spawn = world.CreateObject("Spawn");
  spawn.transform().SetPosition({0, 0.5f});
  spawn.AddComponent<engine::NetworkIdentity>();
  spawn.AddComponent<vendle::Spawnpoint>();
}

}  // namespace

void BuildLobby(engine::World& world) {
  BuildRoom(world);
  engine::GameObject& lobbyObject = world.CreateObject("Lobby");
  lobbyObject.AddComponent<engine::NetworkIdentity>();
  auto& lobby = lobbyObject.AddComponent<vendle::Lobby>();

  engine::GameObject& canvasObject = theme::Canvas(world, "Lobby Canvas");
  engine::Transform& canvas = canvasObject.transform();
  engine::Panel& panel = theme::Panel(canvas, "Lobby Panel", {{0.5f, 0}, {0, 24}, {900, 330}});
  engine::Transform& at = panel.transform();
  theme::Body(at, "Lobby Heading", "Lobby", {{0.5f, 1}, {0, -16}, {820, 34}}).color =
      theme::kMutedText;
  lobby.levelName = &theme::Heading(at, "Level Name", "", {{0.5f, 1}, {0, -50}, {820, 56}});
  engine::Text& status = theme::Body(at, "Status", "", {{0.5f, 1}, {0, -118}, {820, 96}});
  status.richText = true;
  status.wrap = true;

  engine::Dropdown& teams = theme::Dropdown(at, "Team", {}, {{0, 0}, {40, 26}, {260, 54}});
  // Team numbers start at 1 but options are counted from 0, so "Team 1" is option 0.
  for (int team = 1; team <= vendle::kTeamCount; ++team)
    teams.options.push_back("Team " + std::to_string(team));
  lobby.teamSelector = &teams;

  engine::Button& start = theme::Button(at, "Start", "Start", {{0.5f, 0}, {0, 26}, {240, 54}});
  // Lobby and LobbyStart point to the same status text, so what one writes replaces the other's
  // words.
  auto& lobbyStart = start.gameObject().AddComponent<vendle::LobbyStart>();
  lobbyStart.text = &status;
  lobby.status = &status;
  start.onClick.Add(lobbyStart, &vendle::LobbyStart::StartBtn);

  // Lives on the canvas object, so it goes when the canvas does.
  auto& leave = canvasObject.AddComponent<vendle::LeaveSession>();
  theme::QuietButton(at, "Leave", "Leave", {{1, 0}, {-40, 26}, {200, 54}})
      .onClick.Add(leave, &vendle::LeaveSession::Leave);
  BuildSessionNotices(world);
}

}  // namespace content
