/*
 * Plays saved levels through whole sessions: a level file is written, picked in the menu, taken
 * through the lobby into the custom level scene and then compared on the peers. The
 * SavedLevelSession tests go through Save, HostAndJoin and Start in that order, since each step
 * waits for the state the next one needs. Other tests reach the session from the level editor, or
 * swap the document the host sends. Peers change scenes at their own pace, so the tests wait for
 * conditions and do not count frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/prefabs/level_prefabs.h"
#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/net/network_client.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "game/common/level_manager.h"
#include "game/levels/level_editor.h"
#include "game/levels/level_files.h"
#include "game/levels/level_objects.h"
#include "game/mechanisms/level_button.h"
#include "game/mechanisms/level_door.h"
#include "game/session/custom_level_loader.h"
#include "game/session/level_selector.h"
#include "game/session/lobby.h"
#include "tests/game/levels/editor_fixture.h"
#include "tests/game/session/front_door.h"

namespace {

using testing_support::FrontDoor;
using testing_support::GamePeer;
using vendle::Level;
using vendle::LevelObject;

constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kBlue{0, 0, 1, 1};

LevelObject Piece(const char* name, engine::Vec2 at, engine::Vec2 scale = {1, 1},
                  bool physics = false, engine::Color color = engine::Color::Black()) {
  // The values are given by position, so they have to follow the order of the fields in
  // LevelObject.
  return {name, at, scale, 0, physics, color};
}

// Plain pieces, a networked crate and gun, and a spawn point away from the scene's own.
const Level kLevel{{Piece("Block", {5, 2}, {2, 1}, false, kRed),
                    Piece("Long Platform", {-8, 3}),
                    Piece("Crate", {6, 4}, {1.5f, 1.5f}, true, kBlue),
                    Piece("Pistol", {-6, 4.5f}, {1, 1}, true),
                    Piece("Spawnpoint", {-10, 0.9f})}};
// Has to match the x of the Spawnpoint piece in kLevel.
constexpr float kLevelSpawnX = -10;

// The copies of a template among the peer's root objects.
std::vector<engine::GameObject*> Copies(GamePeer& peer, const std::string& prefabName) {
  std::vector<engine::GameObject*> found;
  for (engine::GameObject* root : peer.world->roots()) {
    // The name must match in full, suffix included. An object already asked to go may still be
    // among the roots and would spoil the count.
    if (root->name == prefabName + "(Clone)" && !root->destroyRequested()) found.push_back(root);
  }
  return found;
}

std::string LoaderMessage(GamePeer& peer) {
  auto* loader = peer.Find<vendle::CustomLevelLoader>();
  // An empty message means the level was built without complaint, so a missing loader gets a text
  // of its own and cannot pass for success.
  return loader && loader->message ? loader->message->text : "(no loader)";
}

// A host whose levels folder holds a saved level, and two clients.
struct SavedLevelSession : testing::Test {
  FrontDoor games;
  // These references stay in use after further peers are added, so the games must keep each peer
  // at a fixed address.
  GamePeer& host = games.Add("host", "Ada");
  GamePeer& first = games.Add("client 1", "Bo");
  GamePeer& second = games.Add("client 2", "Cy");

  // Call this before HostAndJoin: the menu has to find the file on disk to offer an entry for it.
  void Save(const Level& level, const char* file = "arena_of_mine.json") {
    std::string error;
    ASSERT_TRUE(vendle::WriteLevelFile(vendle::LevelsFolder(*host.world) / file, level, error))
        << error;
  }

  // Hosts the saved level from "My levels" and lets both clients join the lobby.
  void HostAndJoin() {
    // A failed assertion leaves only this helper, not the test that called it, which is why the
    // tests wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(games.RunUntil([&] { return host.scene() == content::kMenuScene; }));
    auto* entry = host.Find<vendle::ButtonSelectLevel>();
    ASSERT_NE(entry, nullptr);
    host.Do([&] { entry->Select(); });
    ASSERT_TRUE(games.RunUntil([&] { return host.scene() == content::kLobbyScene; }));
    for (GamePeer* client : {&first, &second}) {
      client->Do([&] { client->manager().Join("127.0.0.1", host.boundPort()); });
    }
    // A client can be in the lobby scene before the host has made its player, so the host's count
    // of three is awaited as well.
    ASSERT_TRUE(games.RunUntil([&] {
      return first.scene() == content::kLobbyScene && second.scene() == content::kLobbyScene &&
             host.world->FindObjectsOfType<vendle::Player>().size() == 3;
    }));
  }
  void Start() {
    host.Do([&] { host.Find<vendle::LobbyStart>()->StartBtn(); });
    ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(content::kCustomLevelScene, 3); }))
        << host.scene() << " " << first.scene();
  }

  // The level as `peer` has it: every piece once, where the host placed it, scaled and tinted.
  void ExpectTheLevel(GamePeer& peer) {
    // Failures inside carry the peer's log prefix, as the same checks run for several peers.
    SCOPED_TRACE(peer.world->log().prefix);
    for (const LevelObject& piece : kLevel.levelObjects) {
      std::vector<engine::GameObject*> copies = Copies(peer, piece.prefabName);
      // No copy means the piece was not built. Two would mean, for a networked piece, that the
      // peer built one and received another from the host.
      ASSERT_EQ(copies.size(), 1u) << piece.prefabName;
      const engine::Transform& at = copies[0]->transform();
      // Pieces with physics may have fallen or been pushed by now, so only the fixed ones are held
      // to their saved position.
      if (!piece.physics) {
        EXPECT_EQ(at.position().xy(), piece.position) << piece.prefabName;
      }
      // The document has a scale for x and y only, and the built piece is expected to carry 0 as
      // the third part.
      EXPECT_EQ(at.localScale(), (engine::Vec3{piece.scale.x, piece.scale.y, 0}))
          << piece.prefabName;
      std::vector<engine::SpriteRenderer*> sprites = vendle::ColorableSRs(*copies[0]);
      // Some pieces have no sprite that takes a colour, and for them there is nothing to compare.
      if (!sprites.empty()) {
        EXPECT_EQ(sprites[0]->color, piece.color) << piece.prefabName;
      }
    }
  }
};

TEST_F(SavedLevelSession, AHostAndTwoClientsPlayTheSameSavedLevel) {
  Save(kLevel);
  ASSERT_NO_FATAL_FAILURE(HostAndJoin());
  for (GamePeer* peer : {&host, &first, &second}) {
    // The lobby shows the file's name without its extension, on clients that have no such file
    // too.
    EXPECT_EQ(peer->Find<vendle::Lobby>()->levelName->text, "arena_of_mine");
  }
  ASSERT_NO_FATAL_FAILURE(Start());
  for (GamePeer* peer : {&host, &first, &second}) {
    ExpectTheLevel(*peer);
    EXPECT_EQ(LoaderMessage(*peer), "");
    // The level's spawn point comes before the scene's own.
    for (vendle::Player* player : peer->world->FindObjectsOfType<vendle::Player>()) {
      // With the spawn point at -10, any x between -15 and -5 passes, which leaves room for
      // figures being set apart from one another.
      EXPECT_LT(std::fabs(player->lastSpawnpoint->x - kLevelSpawnX), 5) << player->lastSpawnpoint->x;
    }
  }
}

TEST_F(SavedLevelSession, ALateJoinerBuildsTheSameLevel) {
  Save(kLevel);
  ASSERT_NO_FATAL_FAILURE(HostAndJoin());
  ASSERT_NO_FATAL_FAILURE(Start());
  // This peer skips the lobby, and the file was saved in the host's folder only, so the level it
  // builds has to come from the host.
  GamePeer& late = games.Add("late", "Di");
  ASSERT_TRUE(games.RunUntil([&] { return late.scene() == content::kMenuScene; }));
  late.Do([&] { late.manager().Join("127.0.0.1", host.boundPort()); });
  ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(content::kCustomLevelScene, 4); }));
  ExpectTheLevel(late);
}

TEST_F(SavedLevelSession, APieceAClientLacksStopsItsLevelThereWithAMessage) {
  // Only the host registers this template, so the clients meet a name they cannot resolve.
  host.world->resources().Register("Level Prefabs/Host Only", [](engine::GameObject&) {});
  // The order matters: Block comes before the unknown piece and Wall after it, so the checks below
  // show where a client stopped building.
  Save({{Piece("Block", {5, 2}), Piece("Host Only", {0, 5}), Piece("Wall", {9, 2})}});
  ASSERT_NO_FATAL_FAILURE(HostAndJoin());
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Copies(host, "Wall").size(), 1u);
  for (GamePeer* client : {&first, &second}) {
    EXPECT_EQ(Copies(*client, "Block").size(), 1u);
    EXPECT_EQ(Copies(*client, "Wall").size(), 0u);
    EXPECT_NE(LoaderMessage(*client).find("\"Host Only\""), std::string::npos)
        << LoaderMessage(*client);
  }
  // Half a second more, so that a client dropped because of its failed level would have time to
  // vanish from the session.
  games.Run(0.5f);
  EXPECT_TRUE(games.AllIn(content::kCustomLevelScene, 3));  // the session goes on
}

TEST_F(SavedLevelSession, TheHostLeavesOutALinkToAPieceThatIsNotThereAndPlaysOn) {
  Level level{{Piece("Block", {5, 2})}};
  // The level holds a single piece, so the 7 refers to none.
  level.links = {{7, 0, 0}};
  Save(level);
  ASSERT_NO_FATAL_FAILURE(HostAndJoin());
  ASSERT_NO_FATAL_FAILURE(Start());
  // The message tells of the link that was dropped, while the Block below shows that the rest of
  // the level was still built.
  EXPECT_NE(LoaderMessage(host).find("left out"), std::string::npos) << LoaderMessage(host);
  EXPECT_EQ(Copies(first, "Block").size(), 1u);
  EXPECT_EQ(LoaderMessage(first), "");  // links are the host's
}

// From the list into the editor and back out with Play: the level opens there, and Play
// saves it and hosts it under its name.
TEST(SavedLevelEditing, EditOpensTheLevelAndPlayHostsItSaved) {
  FrontDoor games;
  GamePeer& maker = games.Add("maker", "Ada");
  std::string error;
  ASSERT_TRUE(vendle::WriteLevelFile(vendle::LevelsFolder(*maker.world) / "my_run.json",
                                     {{Piece("Block", {5, 2}), Piece("Wall", {9, 2})}}, error));
  ASSERT_TRUE(games.RunUntil([&] { return maker.scene() == content::kMenuScene; }));
  maker.Do([&] { maker.Find<vendle::ButtonSelectLevel>()->Edit(); });
  vendle::LevelEditor* editor = nullptr;
  ASSERT_TRUE(games.RunUntil([&] {
    // There is no editor until its scene has loaded, and two pieces in its document show that the
    // file has been read as well.
    editor = vendle::LevelEditor::Instance(*maker.world);
    return editor && editor->document().pieces().size() == 2;
  }));
  EXPECT_EQ(editor->dialog(), vendle::EditorDialog::kNone);  // no autosave offer in its way
  maker.Do([&] {
    // The ramp exists only in the open document at this point. It reaches the disk only if Play
    // saves before hosting.
    editor->document().Place(*maker.world->resources().Load("Level Prefabs/Ramp"), {0, 1});
    editor->Play();
  });
  ASSERT_TRUE(games.RunUntil([&] { return maker.scene() == content::kLobbyScene; }));
  EXPECT_EQ(vendle::LevelManager::Instance(*maker.world)->customLevelName, "my_run");
  // Read back from the disk, since the editor's own document would show the ramp even if nothing
  // had been saved.
  std::optional<Level> saved =
      vendle::ReadLevelFile(vendle::LevelsFolder(*maker.world) / "my_run.json", error);
  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->levelObjects.size(), 3u);  // saved with the ramp before it was hosted
}

// A level made in the editor: a button with a door linked to it, as its saved file reads.
Level WiredInTheEditor() {
  // Goes through the editor's real input: the door is selected, L starts the link and a click on
  // the button ends it. Building the link by hand would not show that the editor and the game
  // agree on the saved form.
  testing_support::EditorFixture editor;
  editor.Open();
  editor.Place("Button", {3, 0});
  editor.Place("Door", {7, 0});
  editor.Select({7, 1});
  editor.Press(engine::Key::kL);
  editor.PointAt({3, 0.06f});  // the button's housing
  // Press and release fall in separate frames, so the editor sees the button go down and come up.
  editor.input.SetMouseButton(0, true);
  editor.Frame();
  editor.input.SetMouseButton(0, false);
  editor.Frame();
  EXPECT_EQ(editor.editor->document().links().size(), 1u);
  editor.Save("wired");
  std::string error;
  std::optional<Level> saved = vendle::ReadLevelFile(editor.Levels() / "wired.json", error);
  EXPECT_TRUE(saved) << error;
  // ASSERT macros cannot be used in a function that returns a value. On failure an empty level
  // goes back, and the caller's check for one link stops the test.
  return saved.value_or(Level{});
}

// The level's door has reached its open mark on the peer.
bool DoorOpen(GamePeer& peer) {
  auto* door = peer.Find<vendle::LevelDoor>();
  // Reads the peer's own copy and wants both the flag and the arrival, so a door that is switched
  // on but still on its way does not count as open.
  return door && door->active &&
         engine::Distance(door->transform().position().xy(), door->end->position().xy()) < 0.05f;
}

TEST_F(SavedLevelSession, AButtonWiredToADoorInTheEditorOpensItOnEveryPeer) {
  const Level wired = WiredInTheEditor();
  ASSERT_EQ(wired.links.size(), 1u);
  Save(wired);
  ASSERT_NO_FATAL_FAILURE(HostAndJoin());
  ASSERT_NO_FATAL_FAILURE(Start());
  // The doors must have reached the clients first, as DoorOpen also returns false where there is
  // no door and the check for closed doors would prove nothing.
  ASSERT_TRUE(games.RunUntil([&] {
    return first.Find<vendle::LevelDoor>() && second.Find<vendle::LevelDoor>() &&
           first.bodies() == 3;
  }));
  // Gives a door that opens without the button time to show itself.
  games.Run(0.5f);
  for (GamePeer* peer : {&host, &first, &second}) {
    EXPECT_FALSE(DoorOpen(*peer)) << peer->world->log().prefix;
    EXPECT_EQ(LoaderMessage(*peer), "");
  }

  // The first client's figure walks right onto the button and stands there.
  auto* button = host.Find<vendle::LevelButton>();
  // The key is held on the first client only, while the button is read on the host, so the walk
  // has to cross the network to count.
  first.world->Get<engine::Input>().SetKey(engine::Key::kRight, true);
  ASSERT_TRUE(games.RunUntil([&] { return button->value.value(); }, 6))
      << "the walker did not reach the button";
  // Released as soon as the button responds, or the figure would walk on and off it.
  first.world->Get<engine::Input>().SetKey(engine::Key::kRight, false);
  EXPECT_TRUE(games.RunUntil(
      [&] { return DoorOpen(host) && DoorOpen(first) && DoorOpen(second); }, 4))
      << DoorOpen(host) << DoorOpen(first) << DoorOpen(second);
}

// 2,000 crates in one spot.
std::string PiledCrates() {
  Level piled;
  // All 2000 share one position and have physics on. The text itself is well formed, so it can be
  // refused only for what the level contains.
  piled.levelObjects.assign(2000, Piece("Crate", {6, 4}, {1, 1}, true));
  return vendle::SerializeLevel(piled);
}

// The host sends a document of its own making in place of its level file.
TEST(SavedLevelDocument, AClientRefusesADocumentItCannotUseAndPlaysOn) {
  struct Case {
    const char* what;
    std::string text;
    // A part of the message expected on the client. It differs for each case, so a refusal for the
    // wrong reason fails as well.
    const char* shown;
  };
  // The first text breaks off in the middle, the second is a single byte over the limit, and the
  // third parses but holds a level that must not be built.
  const Case cases[] = {
      {"not a level", "{\"levelObjects\": [{\"prefabName\": 3", "could not be used"},
      {"too large", std::string(vendle::kMaxLevelDocumentBytes + 1, ' '), "at most"},
      {"crates piled in one spot", PiledCrates(), "piled on one another"},
  };
  // Each case gets its own games, so no message or level is left over from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontDoor games;
    GamePeer& host = games.Add("host", "Ada");
    GamePeer& client = games.Add("client", "Bo");
    std::string error;
    // A proper file is still needed, because without one the menu would have no entry to select.
    ASSERT_TRUE(vendle::WriteLevelFile(vendle::LevelsFolder(*host.world) / "fine.json",
                                       {{Piece("Block", {5, 2})}}, error));
    ASSERT_TRUE(games.RunUntil([&] { return host.scene() == content::kMenuScene; }));
    host.Do([&] { host.Find<vendle::ButtonSelectLevel>()->Select(); });
    // Set after Select and before the games run on, so this text and not the file's is in place
    // when the lobby opens.
    vendle::LevelSelector::Instance(*host.world)->selectedText = c.text;  // what the host sends
    ASSERT_TRUE(games.RunUntil([&] { return host.scene() == content::kLobbyScene; }));
    client.Do([&] { client.manager().Join("127.0.0.1", host.boundPort()); });
    ASSERT_TRUE(games.RunUntil([&] { return client.scene() == content::kLobbyScene &&
                                            host.world->FindObjectsOfType<vendle::Player>().size() == 2; }));
    host.Do([&] { host.Find<vendle::LobbyStart>()->StartBtn(); });
    ASSERT_TRUE(games.RunUntil([&] { return games.AllIn(content::kCustomLevelScene, 2); }));
    // The Block stands only in the file on the host's disk, so finding it here would mean that the
    // document had not been replaced.
    EXPECT_EQ(Copies(client, "Block").size(), 0u);
    EXPECT_EQ(Copies(host, "Crate").size(), 0u) << "the host refuses it too";
    EXPECT_NE(LoaderMessage(client).find(c.shown), std::string::npos) << LoaderMessage(client);
    // Refusing the level must not cost the client its connection.
    EXPECT_TRUE(client.manager().client().isConnected());
  }
}

}  // namespace
