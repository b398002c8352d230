#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/player/player_template.h"
#include "engine/core/game_object.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_server.h"
#include "game/levels/level_files.h"
#include "game/levels/level_objects.h"
#include "game/mechanisms/level_button.h"
#include "game/mechanisms/level_door.h"
#include "game/mechanisms/level_links.h"
#include "tests/game/levels/editor_fixture.h"
#include "tests/game/mechanisms/mechanism_fixture.h"

namespace {

using engine::Key;
using testing_support::MechanismSession;
using testing_support::Peer;

// A level made in the editor: a button with a door linked to it, saved as "wired".
vendle::Level WireAButtonToADoorInTheEditor() {
  testing_support::EditorFixture editor;
  editor.Open();
  editor.Place("Button", {3, 0});
  editor.Place("Door", {7, 0});
  editor.Select({7, 1});
  editor.Press(Key::kL);
  editor.PointAt({3, 0.06f});  // the button's housing
  editor.input.SetMouseButton(0, true);
  editor.Frame();
  editor.input.SetMouseButton(0, false);
  editor.Frame();
  EXPECT_EQ(editor.editor->document().links().size(), 1u);
  editor.Save("wired");
  std::string error;
  std::optional<vendle::Level> loaded =
      vendle::ReadLevelFile(editor.Levels() / "wired.json", error);
  EXPECT_TRUE(loaded) << error;
  return loaded.value_or(vendle::Level{});
}

// The host builds the level in its running session: every template with a network identity
// spawned on the clients, then the links.
void BuildOnHost(Peer& host, const vendle::Level& level) {
  engine::World::Scope scope(*host.world);
  std::vector<engine::GameObject*> built;
  for (const vendle::LevelObject& entry : level.levelObjects) {
    engine::GameObject* object = vendle::SpawnLevelObject(*host.world, entry);
    if (object && object->GetComponent<engine::NetworkIdentity>())
      host.world->Get<engine::NetworkServer>().Spawn(*object);
    built.push_back(object);
  }
  EXPECT_TRUE(vendle::RebuildLinks(*host.world, built, level).empty());
}

// Runs the session in 60 Hz frames until `done`, or gives up after `seconds`.
bool RunUntil(testing_support::Session& session, const std::function<bool()>& done,
              float seconds) {
  for (float t = 0; t < seconds; t += 0.05f) {
    if (done()) return true;
    session.Run(0.05f);
  }
  return done();
}

// The door of the level on a peer, open when it has reached its open mark.
bool DoorOpen(Peer& peer) {
  engine::World::Scope scope(*peer.world);
  auto* door = peer.world->FindObjectOfType<vendle::LevelDoor>();
  return door && door->active &&
         engine::Distance(door->transform().position().xy(), door->end->position().xy()) < 0.05f;
}

TEST(WiredLevel, AButtonWiredToADoorInTheEditorOpensItOnTheHostAndTheClient) {
  const vendle::Level level = WireAButtonToADoorInTheEditor();
  ASSERT_EQ(level.links.size(), 1u);

  // The scene of the level gives ground, the player's camera and the overlay that takes the
  // arrow keys.
  MechanismSession session([](engine::World& world) {
    content::BuildCameraHolder(world);
    content::BuildTouchOverlay(world);
  });
  Peer& host = session.StartHost();
  ASSERT_TRUE(session.StepUntil([&] { return MechanismSession::Spawned(host); }));
  BuildOnHost(host, level);
  Peer& walker = session.Join("Walker");
  ASSERT_TRUE(session.StepUntil([&] {
    return MechanismSession::Find<vendle::LevelDoor>(walker) &&
           session.session().EveryoneHasABody();
  }));
  session.Step(25);
  EXPECT_FALSE(DoorOpen(host));
  EXPECT_FALSE(DoorOpen(walker));

  // The client's figure walks right onto the button and stands there.
  auto* button = MechanismSession::Find<vendle::LevelButton>(host);
  walker.input().SetKey(Key::kRight, true);
  ASSERT_TRUE(RunUntil(session.session(), [&] { return button->value.value(); }, 6))
      << "walker at " << testing_support::BodyPosition(*walker.local()).x << ","
      << testing_support::BodyPosition(*walker.local()).y << " button at "
      << button->transform().position().x << " cap " << button->button->position().y;
  walker.input().SetKey(Key::kRight, false);
  EXPECT_TRUE(
      RunUntil(session.session(), [&] { return DoorOpen(host) && DoorOpen(walker); }, 4))
      << "host: " << DoorOpen(host) << " client: " << DoorOpen(walker);
}

}  // namespace
