/*
 * Drives the level editor through simulated keys, mouse and dialogs and checks the world, the
 * texts on screen and the saved files that result. Apart from the bare history test, each test
 * builds an EditorFixture and calls Open before it places pieces or reads the view. Turning,
 * dragging, deleting and the inspector fields act on the selected piece, so those tests place,
 * then select, then edit. Input takes effect as frames run, which is why a step is often followed
 * by a frame before its outcome is read. Saved text serves as the yardstick for whole levels: two
 * states count as equal when their files hold the same bytes.
 */
#include "game/levels/level_editor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "content/scenes/scenes.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/levels/level.h"
#include "game/levels/level_objects.h"
#include "tests/game/levels/editor_fixture.h"

namespace {

using engine::GameObject;
using engine::Key;
using engine::Vec2;
using testing_support::EditorFixture;
using vendle::Level;
using vendle::LevelObject;

// Templates with the awkward cases of capture and spawn.
void RegisterOddities(engine::Resources& resources) {
  // A record holds physics as a plain yes or no, so a kinematic body has no value of its own: it
  // is stored as false and comes back Static.
  resources.Register("Level Prefabs/Kinematic", [](GameObject& root) {
    root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
    root.AddComponent<engine::BoxCollider2D>();
    root.AddComponent<engine::SpriteRenderer>().color = {0.2f, 0.4f, 0.6f, 1};
  });
  // Root and child both carry the IgnoreColor tag, so neither sprite may give its colour to a
  // record or take one from it.
  resources.Register("Level Prefabs/Shaded", [](GameObject& root) {
    root.tag = "IgnoreColor";
    root.AddComponent<engine::SpriteRenderer>().color = {0.5f, 0.5f, 0.5f, 1};
    GameObject& child = root.world().CreateObject("Shade", &root.transform());
    child.tag = "IgnoreColor";
    child.AddComponent<engine::SpriteRenderer>().color = {0.1f, 0.1f, 0.1f, 1};
  });
  // With no sprite at all there is no colour to capture, and the record falls back to black.
  resources.Register("Level Prefabs/Bare",
                     [](GameObject& root) { root.AddComponent<engine::BoxCollider2D>(); });
}

// Sets the prefab name alone and leaves the other fields at LevelObject's defaults, for tests
// where only the name matters.
LevelObject Named(const char* prefab) {
  LevelObject object;
  object.prefabName = prefab;
  return object;
}

// Keeps the order in which the sprites are found, as callers compare whole lists and take the
// front entry as the one a tint must reach.
std::vector<engine::Color> SpriteColours(const GameObject& object) {
  std::vector<engine::Color> colours;
  for (auto* sprite : object.GetComponentsInChildren<engine::SpriteRenderer>())
    colours.push_back(sprite->color);
  return colours;
}

// Captures a placed piece into a record, then spawns a new piece from that record, and checks both
// directions against one table row.
TEST(LevelEditorData, CaptureAndSpawnFollowTheRecordRules) {
  EditorFixture f;
  RegisterOddities(f.world.resources());
  f.Open();
  // The rotations lie outside 0 to 360 on purpose: -30 must be stored as 330 and 390 as 30. Only
  // the dynamic Crate stores physics as true; the other rows expect false and, if they have a
  // body, a Static one.
  struct Case {
    const char* prefab;
    float rotation;
    bool storedPhysics;
    engine::Color storedColour;
    engine::RigidbodyType2D spawnedType;
  } cases[] = {
      {"Kinematic", -30, false, {0.2f, 0.4f, 0.6f, 1}, engine::RigidbodyType2D::Static},
      {"Crate", 390, true, engine::Color::Bytes(186, 132, 72), engine::RigidbodyType2D::Dynamic},
      {"Block", 0, false, engine::Color::Bytes(128, 140, 156), engine::RigidbodyType2D::Static},
      {"Shaded", 15, false, engine::Color::Black(), engine::RigidbodyType2D::Static},
  };
  for (const Case& c : cases) {
    GameObject& placed = f.Place(c.prefab, {1, 2});
    // Placing has already added one "(Clone)", so the name now ends in two, and capture must strip
    // both to find the prefab name again.
    placed.name += "(Clone)";  // copies of copies too
    placed.transform().SetRotation(c.rotation);
    LevelObject captured = vendle::GameObjectToLevelObject(placed);
    EXPECT_EQ(captured.prefabName, c.prefab);
    EXPECT_EQ(captured.position, (Vec2{1, 2})) << c.prefab;
    EXPECT_NEAR(captured.rotation, engine::math::Wrap360(c.rotation), 1e-3f) << c.prefab;
    EXPECT_EQ(captured.physics, c.storedPhysics) << c.prefab;
    EXPECT_EQ(captured.color, c.storedColour) << c.prefab;

    // Pure green is not the stored colour of any row, so finding it on the spawned piece proves
    // that the tint came from the record.
    captured.color = {0, 1, 0, 1};
    GameObject* spawned = vendle::SpawnLevelObject(f.world, captured);
    ASSERT_NE(spawned, nullptr);
    // A spawned piece starts without a parent; putting it under a level root is left to the
    // caller.
    EXPECT_EQ(spawned->transform().parent(), nullptr);
    // Pieces without a body skip this check, since the table does not say that spawning adds one.
    if (auto* body = spawned->GetComponent<engine::Rigidbody2D>()) {
      EXPECT_EQ(body->bodyType(), c.spawnedType) << c.prefab;
    }
    // Black stands for "nothing to tint" here. The Shaded piece must therefore keep its template
    // greys although the record now says green.
    if (c.storedColour == engine::Color::Black()) {
      EXPECT_EQ(SpriteColours(*spawned), SpriteColours(placed)) << "no colourable sprite, no tint";
    } else {
      EXPECT_EQ(SpriteColours(*spawned).front(), (engine::Color{0, 1, 0, 1})) << c.prefab;
    }
  }
  GameObject& bare = f.Place("Bare", {0, 0});
  EXPECT_EQ(vendle::GameObjectToLevelObject(bare).color, engine::Color::Black());
  EXPECT_EQ(vendle::SpawnLevelObject(f.world, Named("Nothing Like It")), nullptr);
  // This path would lead back to a real template if it were resolved, so a null result shows that
  // names are matched as they are and not walked as paths.
  EXPECT_EQ(vendle::SpawnLevelObject(f.world, Named("../Level Prefabs/Crate")), nullptr);
}

// Checks that the scale of a record reaches the collider as well as the picture, and that extreme
// records still give a piece that can be simulated.
TEST(LevelEditorData, SpawnedObjectsCollideAtTheirSavedSize) {
  EditorFixture f;
  f.Open();
  // For a block one unit wide, a scale of 4 around x = 10 covers 8 to 12. The point 11.5 is inside
  // that, but outside the unscaled 9.5 to 10.5.
  LevelObject wide{"Block", {10, 0}, {4, 1}, 0, false, {1, 1, 1, 1}};
  ASSERT_NE(vendle::SpawnLevelObject(f.world, wide), nullptr);
  f.Frame();
  EXPECT_NE(f.world.Get<engine::Physics2D>().OverlapPoint({11.5f, 0}), nullptr);
  // Flattened pieces, thinner than the physics can hold, are built without a crash.
  for (const char* flat : {"Thin Plank", "Ramp", "Ball", "Long Platform"}) {
    EXPECT_NE(vendle::SpawnLevelObject(f.world, {flat, {0, 5}, {1, 0}, 0, true, {1, 1, 1, 1}}),
              nullptr);
    // The width is tiny and negative but not zero, so a test for exactly zero would let it through
    // to the physics.
    EXPECT_NE(
        vendle::SpawnLevelObject(f.world, {flat, {0, 5}, {-1e-30f, 0}, 0, false, {1, 1, 1, 1}}),
        nullptr);
  }
  // Position, rotation, both scales and the colour are all beyond their limits at once. Spawning
  // has to bring them into range itself, since this record never went through a file.
  LevelObject absurd{"Crate", {1e30f, -1e30f}, {0, 1e9f}, 1e30f, true, {9, 9, 9, 9}};
  GameObject* tamed = vendle::SpawnLevelObject(f.world, absurd);
  ASSERT_NE(tamed, nullptr);
  // Physics has to be running for the extreme values to do harm: an infinity or NaN would show up
  // in the position after some steps.
  f.Press(Key::kP);
  for (int i = 0; i < 30; ++i) f.Frame();
  engine::Vec3 at = tamed->transform().position();
  EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
  // A scale of 0 is raised to the smallest allowed size instead of being refused.
  EXPECT_EQ(tamed->transform().localScale().x, vendle::kMinLevelScale);
}

// Saves, loads and saves again. Equal bytes prove that loading loses nothing that saving writes,
// including the order of the pieces.
TEST(LevelEditorFiles, SavedLevelLoadsBackAndSavesTheSameBytes) {
  EditorFixture f;
  f.Open();
  f.Place("Crate", {-2, 1}).transform().SetRotation(-30);
  f.Place("Long Platform", {0, -3});
  f.Place("Ramp", {3, -2});
  // The space in the name becomes an underscore in the file name, which is why my_level.json is
  // read below.
  f.Save("my level");
  // A closed dialog is the sign that the save worked; after a refusal it stays open and its
  // message says why, so the message is printed on failure.
  ASSERT_FALSE(f.view->saveLevelMenu->activeSelf()) << f.view->saveMessage->text;
  std::string first = f.SavedText("my_level.json");
  EXPECT_NE(first.find(R"("prefabName":"Crate","position":{"x":-2,"y":1},)"), std::string::npos)
      << first;
  // The piece was turned to -30, and the file holds the wrapped angle. Wrapping 330 again changes
  // nothing, so the second save can match the first.
  EXPECT_NE(first.find(R"("rotation":330)"), std::string::npos) << first;

  f.Load("my_level.json");
  EXPECT_FALSE(f.view->loadLevelMenu->activeSelf()) << f.view->loadMessage->text;
  f.Frame();
  ASSERT_EQ(f.level().childCount(), 3);
  EXPECT_EQ(f.Child(0).name, "Crate(Clone)");
  // A different name keeps the first file untouched, so the comparison is between two separate
  // writes.
  f.Save("again");
  EXPECT_EQ(f.SavedText("again.json"), first);

  // An empty level root saves as an empty level, and loading it empties the level.
  EditorFixture empty;
  empty.Open();
  empty.Save("nothing");
  EXPECT_EQ(empty.SavedText("nothing.json"), R"({"levelObjects":[]})");
  // The empty level comes from a second fixture with a folder of its own, because this one still
  // holds three pieces.
  std::filesystem::copy_file(empty.Levels() / "nothing.json", f.Levels() / "nothing.json");
  // One Load is enough, as the level was saved just before and there are no unsaved changes to ask
  // about.
  f.Load("nothing.json");
  f.Frame();
  EXPECT_EQ(f.level().childCount(), 0);
}

// Nothing clicks into the fields, so the text can arrive only if opening the dialog has given its
// field the focus.
TEST(LevelEditorFiles, EachDialogOpensWithItsFieldTypedIntoAndEnterSubmits) {
  EditorFixture f;
  f.Open();
  f.Place("Crate", {1, 1});
  // The text gets a frame of its own before Enter, so the field already holds the whole name when
  // it is submitted.
  auto typeAndEnter = [&](const std::string& text) {
    f.input.AddText(text);
    f.Frame();
    f.Press(engine::Key::kReturn);
  };
  f.Press(engine::Key::kF1);
  ASSERT_TRUE(f.view->levelName->isFocused());
  typeAndEnter("by keys");
  EXPECT_FALSE(f.view->saveLevelMenu->activeSelf()) << f.view->saveMessage->text;
  EXPECT_NE(f.SavedText("by_keys.json").find("Crate"), std::string::npos);

  f.Press(engine::Key::kF2);
  ASSERT_TRUE(f.view->loadLevelName->isFocused());
  // Loading takes the full file name, whereas saving was given the bare name and added the
  // underscore and the extension.
  typeAndEnter("by_keys.json");
  EXPECT_FALSE(f.view->loadLevelMenu->activeSelf()) << f.view->loadMessage->text;
}

TEST(LevelEditorFiles, MissingTemplateLeavesTheLevelOpenAndTheDialogNamesIt) {
  EditorFixture f;
  f.Open();
  f.Place("Block", {0, 0});
  std::filesystem::create_directories(f.Levels());
  // The unknown prefab is third of four, so a loader that built pieces as it read them would leave
  // a Block and a Crate behind before it noticed.
  Level document{{{"Block", {0, 0}, {1, 1}, 0, false, {1, 1, 1, 1}},
                  {"Crate", {2, 0}, {1, 1}, 0, true, {1, 1, 1, 1}},
                  {"Vanished", {4, 0}, {1, 1}, 0, false, {1, 1, 1, 1}},
                  {"Ball", {6, 0}, {1, 1}, 0, true, {1, 1, 1, 1}}}};
  std::ofstream(f.Levels() / "gap.json") << vendle::SerializeLevel(document);
  f.Load("gap.json");
  f.Frame();
  f.Load("gap.json");  // over the unsaved block, when asked again
  f.Frame();
  ASSERT_EQ(f.level().childCount(), 1) << "nothing of the file is built";
  EXPECT_EQ(f.Child(0).name, "Block(Clone)");
  EXPECT_TRUE(f.view->loadLevelMenu->activeSelf());
  const std::string& message = f.view->loadMessage->text;
  EXPECT_NE(message.find("gap.json"), std::string::npos) << message;
  EXPECT_NE(message.find("\"Vanished\""), std::string::npos) << message;
  // The failure goes to the log as well as the dialog, so the name can still be found once the
  // dialog is closed.
  EXPECT_TRUE(f.world.log().Contains(engine::LogLevel::kError, "Vanished"));
}

TEST(LevelEditorFiles, UnreadableFileChangesNothingButTheClearedField) {
  EditorFixture f;
  f.Open();
  f.Place("Block", {0, 0});
  std::filesystem::create_directories(f.Levels());
  // Three stages of damage: JSON cut off in the middle, text that is no JSON, and valid JSON whose
  // object lacks its fields. Each must leave the placed block alone.
  for (const char* text :
       {"{\"levelObjects\":[{\"prefabName\":", "not json", "{\"levelObjects\":[{}]}"}) {
    std::ofstream(f.Levels() / "bad.json", std::ios::trunc) << text;
    f.Load("bad.json");
    f.Frame();
    EXPECT_EQ(f.level().childCount(), 1) << text;
    EXPECT_EQ(f.view->loadLevelName->text(), "") << text;
    EXPECT_TRUE(f.view->loadLevelMenu->activeSelf()) << text;
    EXPECT_NE(f.view->loadMessage->text.find("bad.json"), std::string::npos)
        << f.view->loadMessage->text;
    // A failed load keeps the dialog open, so it is cancelled before the next text is tried.
    f.ClickIn(*f.view->loadLevelMenu, "Cancel");
  }
}

TEST(LevelEditorFiles, RefusedNamesWriteNothingAndSayWhy) {
  EditorFixture f;
  f.Open();
  f.Place("Block", {0, 0});
  // Covers a step to the parent folder, both kinds of slash, a leading dot and a double dot inside
  // a name. The last two contain no separator but are refused as well.
  for (const char* name : {"../escape", "a/b", "back\\slash", ".hidden", "x..y"}) {
    f.Save(name);
    EXPECT_TRUE(f.view->saveLevelMenu->activeSelf()) << name;
    EXPECT_NE(f.view->saveMessage->text.find("Nothing was saved"), std::string::npos) << name;
    f.ClickIn(*f.view->saveLevelMenu, "Cancel");
  }
  // The level folder lies directly under the fixture's folder, so this is where "../escape" would
  // have landed.
  EXPECT_FALSE(std::filesystem::exists(f.folder.path() / "escape.json"));
  EXPECT_TRUE(vendle::ListSavedLevels(f.Levels()).empty());
  // The load field names files directly in the folder only.
  std::ofstream(f.folder.path() / "outside.json") << R"({"levelObjects":[]})";
  f.Press(Key::kF2);
  // The file really exists at that path, so the button is disabled because of the name and not
  // because nothing was found.
  f.Type(*f.view->loadLevelName, "../outside.json");
  EXPECT_FALSE(f.view->loadLevelBtn->interactable);
}

TEST(LevelEditorFiles, SaveOntoReadOnlyFolderKeepsTheOldFileAndTheDialog) {
  EditorFixture f;
  f.Open();
  f.Place("Block", {0, 0});
  f.Save("keep");
  std::string before = f.SavedText("keep.json");
  // The extra crate makes the new text differ from the old, so a write that got through would show
  // in the comparison.
  f.Place("Crate", {2, 0});
  {
    // The guard lasts for this block only: it covers the second save and is gone again when the
    // file is read.
    testing_support::UnwritableFile blocked(f.Levels() / "keep.json");
    f.Save("keep");
  }
  EXPECT_EQ(f.SavedText("keep.json"), before);
  EXPECT_TRUE(f.view->saveLevelMenu->activeSelf());
  EXPECT_NE(f.view->saveMessage->text.find("earlier file is kept"), std::string::npos);
}

TEST(LevelEditorKeys, ShiftSnapsToFifteenDegreesHalvesToEven) {
  // Angles are divided by 15, rounded to the nearest whole number with halves going to the even
  // one, and multiplied back. 37.5 is 2.5 steps and goes down to 2, giving 30; 22.5 is 1.5 steps
  // and goes up to 2, also 30. 100 is about 6.67 steps and gives 105.
  struct Case {
    float from, to;
  } cases[] = {{37.5f, 30}, {22.5f, 30}, {7.5f, 0}, {52.5f, 60}, {-7.4f, 0}, {100, 105}};
  for (const Case& c : cases) {
    EditorFixture f;
    f.Open();
    GameObject& block = f.Place("Block", {0, 0});
    f.Select({0, 0});
    block.transform().SetRotation(c.from);
    f.input.SetKey(Key::kLeftShift, true);
    f.Frame();
    f.input.SetKey(Key::kLeftShift, false);
    // Both sides are wrapped, so it makes no difference by how many full turns the angle held by
    // the object differs from the expected one.
    EXPECT_EQ(engine::math::Wrap360(block.transform().rotation()), engine::math::Wrap360(c.to))
        << c.from;
  }
}

TEST(LevelEditorKeys, CursorNearMeansWithinATenthOfTheScreenWidth) {
  // On a screen 1280 wide the limit is 128 pixels. 0.099 is about 126.7 pixels and still counts as
  // near; 0.10 is exactly 128 and does not, so the comparison is a strict less-than.
  struct Case {
    float fractionOfWidth;
    bool moves;
  } cases[] = {{0.05f, true}, {0.099f, true}, {0.10f, false}, {0.2f, false}};
  for (const Case& c : cases) {
    EditorFixture f;
    f.Open();
    GameObject& ball = f.Place("Ball", {0, 0});
    f.Select({0, 0});
    Vec2 screen = f.ScreenOf({0, 0}) + Vec2{1280 * c.fractionOfWidth, 0};
    f.input.SetMousePosition(screen);
    // Scrolling with no button held turns the selected piece, if the cursor is near enough.
    f.Scroll(1);
    EXPECT_EQ(ball.transform().rotation() != 0, c.moves) << c.fractionOfWidth;
    // The cursor has not moved since, so holding the left button tests the same distance for
    // dragging. The cursor is to the right of the ball, so a ball that follows it ends with x
    // other than 0.
    f.input.SetMouseButton(0, true);
    f.Frame();
    f.input.SetMouseButton(0, false);
    f.Frame();
    EXPECT_EQ(ball.transform().position().x != 0, c.moves) << c.fractionOfWidth;
  }
}

TEST(LevelEditorKeys, ZoomStaysWithinOneAndAHundredAndPanFollowsTheMouse) {
  EditorFixture f;
  f.Open();
  f.PointAt({0, 0});
  // While the right button is held the wheel zooms instead of turning a piece, and mouse movement
  // pans. It stays down until the end of the test.
  f.input.SetMouseButton(1, true);
  for (float scroll : {1000.0f, -1000.0f}) {
    f.Scroll(scroll);
    // Scrolling up zooms in, which means a smaller orthographic size. Either jump is far beyond
    // the range, so the size must stop at 1 and then at 100.
    EXPECT_EQ(f.editor->mainCamera->orthographicSize, scroll > 0 ? 1 : 100);
  }
  engine::Vec3 before = f.editor->mainCamera->transform().position();
  f.input.SetMousePosition(f.input.mousePosition() + Vec2{30, 0});
  f.Frame();
  EXPECT_LT(f.editor->mainCamera->transform().position().x, before.x)
      << "dragging right moves the view left";
}

TEST(LevelEditorKeys, DeleteNeedsTheCursorNearAndZRestoresNewestFirst) {
  EditorFixture f;
  f.Open();
  const char* names[] = {"Block", "Crate", "Ball"};
  // The pieces stand at x = -5, 0 and 5, and the same formula finds them again when they are
  // selected below.
  for (int i = 0; i < 3; ++i) f.Place(names[i], {i * 5.0f - 5, 0});
  f.Select({-5, 0});
  f.PointAt({5, 5});
  f.Press(Key::kD);
  EXPECT_EQ(f.level().childCount(), 3) << "D far from the selection does nothing";
  for (int i = 0; i < 3; ++i) {
    f.Select({i * 5.0f - 5, 0});
    f.Press(Key::kD);
  }
  EXPECT_EQ(f.level().childCount(), 0);
  // Deleting the selected piece also ends the selection, which would otherwise point at an object
  // that is gone.
  EXPECT_EQ(f.editor->selectedObject(), nullptr);
  ASSERT_EQ(f.editor->document().deleteHistory().size(), 3u);
  // Walks the names backwards: Ball was deleted last and comes back first, then Crate, then Block.
  // Each returns as the last child and not at its old place.
  for (int i = 2; i >= 0; --i) {
    f.Press(Key::kZ);
    EXPECT_EQ(f.Child(f.level().childCount() - 1).name, std::string(names[i]) + "(Clone)");
  }
  EXPECT_TRUE(f.editor->document().deleteHistory().empty());
  f.Save("restored");
  std::string saved = f.SavedText("restored.json");
  // Files list pieces in child order, so the order of restoring shows in the saved text.
  EXPECT_LT(saved.find("Ball"), saved.find("Block"));
}

TEST(LevelEditorKeys, AnOpenDialogBlocksEditingAndTheCamera) {
  for (Key dialog : {Key::kF1, Key::kF2}) {
    EditorFixture f;
    f.Open();
    // Below the dialogs, near the selection, with a deleted ball that Z could bring back.
    f.Place("Ball", {6, -6});
    f.Select({6, -6});
    // Leaves exactly one entry in the delete history, which Z would use up if it got past the
    // dialog.
    f.Press(Key::kD);
    GameObject& block = f.Place("Block", {0, -6});
    f.Select({0, -6});
    f.Press(dialog);
    f.PointAt({0, -7});
    const engine::Vec3 camera = f.editor->mainCamera->transform().position();
    // If a key got through, D would remove the block, Z would bring back the ball, E would add a
    // piece and P would start the physics; the counts and flags below would show it.
    for (Key key : {Key::kQ, Key::kD, Key::kZ, Key::kE, Key::kP}) f.Press(key);
    // With the right button down, the wheel would zoom and the movement would pan, so both camera
    // values are put to the test in one go.
    f.input.SetMouseButton(1, true);
    f.Scroll(5);
    f.input.SetMousePosition(f.input.mousePosition() + Vec2{40, 40});
    f.Frame();
    f.input.SetMouseButton(1, false);
    f.Frame();
    EXPECT_EQ(f.level().childCount(), 1);
    EXPECT_EQ(f.editor->selectedObject(), &block);
    EXPECT_FALSE(f.editor->physics);
    EXPECT_EQ(f.editor->document().deleteHistory().size(), 1u);
    EXPECT_EQ(f.editor->mainCamera->transform().position(), camera);
    EXPECT_EQ(f.editor->mainCamera->orthographicSize, 8);
  }
}

// Falling, drifting and turning pieces, and a rocket whose thrust must not pile up while the
// level stands still.
TEST(LevelEditorKeys, NothingMovesBeforeP) {
  EditorFixture f;
  f.Open();
  const char* pieces[] = {"Crate", "Drifting Cloud", "Spinner", "Rocket"};
  std::vector<GameObject*> placed;
  // Four units apart, so the pieces start at -6, -2, 2 and 6. The later checks use these numbers.
  float x = -6;
  for (const char* piece : pieces) {
    placed.push_back(&f.Place(piece, {x, 0}));
    x += 4;
  }
  // About two seconds of standing still. The comparison below is exact, so even a tiny creep from
  // one step would fail.
  for (int i = 0; i < 120; ++i) f.Frame();
  x = -6;
  for (GameObject* object : placed) {
    EXPECT_EQ(object->transform().position(), (engine::Vec3{x, 0, 0})) << object->name;
    EXPECT_EQ(object->transform().rotation(), 0) << object->name;
    x += 4;
  }
  f.Press(Key::kP);
  // Twenty frames are a third of a second, long enough for each motion to show.
  for (int i = 0; i < 20; ++i) f.Frame();
  EXPECT_LT(placed[0]->transform().position().y, -0.1f) << "the crate falls";
  EXPECT_GT(placed[1]->transform().position().x, -2) << "the cloud drifts";
  EXPECT_NE(placed[2]->transform().rotation(), 0) << "the spinner turns";
  // A third of a second of thrust from rest, not two seconds' worth in one step.
  EXPECT_LT(placed[3]->transform().position().x, 6 + 1) << "the rocket starts from rest";
  EXPECT_GT(placed[3]->transform().position().x, 6) << "the rocket flies";
}

TEST(LevelEditorInspector, FieldsEditTheSelectionAndBadTextChangesNothing) {
  EditorFixture f;
  f.Open();
  GameObject& block = f.Place("Block", {1, 2});
  f.Select({1, 2});
  f.Frame();
  EXPECT_EQ(f.view->posX->text(), "1");
  // Puts the block at depth 5 behind the inspector's back, so that the return to 0 can be seen.
  block.transform().SetPosition({1, 2, 5});
  f.Type(*f.view->posX, "4.5");
  EXPECT_EQ(block.transform().position(), (engine::Vec3{4.5f, 2, 0}))
      << "setting X puts the depth at 0";
  // With its centre at y = 2 and a height of 3 the block reaches up to 3.5, so the point at 3.2 is
  // inside. At its old height of 1 it would have ended at 2.5.
  f.Type(*f.view->scaleY, "3");
  EXPECT_NE(f.world.Get<engine::Physics2D>().OverlapPoint({4.5f, 3.2f}), nullptr)
      << "the body grew with it";
  f.Type(*f.view->rot, "45");
  for (engine::InputField* field :
       {f.view->posX.get(), f.view->posY.get(), f.view->scaleX.get(), f.view->rot.get()}) {
    // The text starts with a valid number. A parser that stops at the first bad character would
    // take it as 4.5, so the whole text has to be checked.
    f.Type(*field, "4.5cm");
  }
  EXPECT_EQ(block.transform().position(), (engine::Vec3{4.5f, 2, 0}));
  EXPECT_EQ(block.transform().localScale().y, 3);
  EXPECT_EQ(block.transform().rotation(), 45);
  EXPECT_TRUE(f.world.log().Contains(engine::LogLevel::kError, "\"4.5cm\" is not a number"));
  // The pass writes the shown values back without counting them as edits.
  EXPECT_EQ(f.view->posX->text(), "4.5");
  // The four steps are the placing, X, the Y scale and the rotation. Neither the refused texts nor
  // the direct move to depth 5 adds one.
  EXPECT_EQ(f.editor->document().history().undoCount(), 4u);
}

TEST(LevelEditorInspector, ShowsRoundedValuesAndClearsWhenRedoDeselects) {
  EditorFixture f;
  f.Open();
  f.Place("Block", {1, 2});
  f.Select({1, 2});
  vendle::LevelDocument& document = f.editor->document();
  // These values lie a few float steps away from 15 and 2, as arithmetic tends to leave them.
  // Printed in full they would fill the fields with digits.
  document.SetRotation(f.editor->selection(), 15.000002f);
  document.SetPosition(f.editor->selection(), {0.1f + 0.2f, 2.0000004f});
  f.Frame();
  EXPECT_EQ(f.view->rot->text(), "15");
  EXPECT_EQ(f.view->posX->text(), "0.3");
  EXPECT_EQ(f.view->posY->text(), "2");

  // Delete it, undo (it comes back and is picked again), redo: the deleted piece is gone.
  f.Press(Key::kD);
  // With Control held, Z undoes the last edit; without it, Z takes a piece from the delete
  // history.
  f.Press(Key::kZ, {Key::kLeftControl});
  f.Select({0.3f, 2});
  ASSERT_NE(f.editor->selectedObject(), nullptr);
  EXPECT_EQ(f.view->rot->text(), "15");
  // Redoing the delete removes a piece that has been selected since the undo, so redo has to drop
  // the selection too.
  f.Press(Key::kY, {Key::kLeftControl});
  EXPECT_EQ(f.editor->selectedObject(), nullptr);
  for (engine::InputField* field : {f.view->posX.get(), f.view->posY.get(), f.view->scaleX.get(),
                                    f.view->scaleY.get(), f.view->rot.get()}) {
    // An emptied field must also be disabled, since there is no piece left that typed text could
    // change.
    EXPECT_EQ(field->text(), "") << field->gameObject().name;
    EXPECT_FALSE(field->interactable) << field->gameObject().name;
  }
}

TEST(LevelEditorInspector, TheLinkButtonLinksAndTheStatusLineTellsWhatItDoes) {
  EditorFixture f;
  f.Open();
  f.Place("Button", {-4, 0});
  f.Place("Door", {0, 0});
  f.Select({0, 1});
  // Linking starts from the receiving piece: the selected door is the target, and the next click
  // names the source.
  f.ClickIn(*f.world.Find("Inspector"), "Link");
  ASSERT_TRUE(f.editor->linking());
  EXPECT_NE(f.view->statusLine->text.find("Linking the Door: click its source"),
            std::string::npos)
      << f.view->statusLine->text;
  f.PointAt({-4, 0.06f});  // the button's housing
  // Press and release are given a frame each, so the editor sees a complete click.
  f.input.SetMouseButton(0, true);
  f.Frame();
  f.input.SetMouseButton(0, false);
  f.Frame();
  ASSERT_EQ(f.editor->document().links().size(), 1u);
  EXPECT_NE(f.view->statusLine->text.find("Links: 1"), std::string::npos);
}

TEST(LevelEditorDialogs, EscapeAsksBeforeLeavingAndStayKeepsTheLevel) {
  EditorFixture f;
  f.Open();
  f.Place("Crate", {0, 0});
  f.Press(Key::kEscape);
  ASSERT_TRUE(f.view->leaveDialog->activeSelf());
  // The dialog appears whether or not there is something to lose; only its message tells the two
  // cases apart.
  EXPECT_EQ(f.view->leaveMessage->text, "The changes since the last save will be lost.");
  f.ClickIn(*f.view->leaveDialog, "Stay");
  EXPECT_FALSE(f.view->leaveDialog->activeSelf());
  EXPECT_EQ(f.level().childCount(), 1);

  f.Save("kept");
  f.Press(Key::kEscape);
  ASSERT_TRUE(f.view->leaveDialog->activeSelf());
  EXPECT_EQ(f.view->leaveMessage->text, "Everything is saved.");
  f.ClickIn(*f.view->leaveDialog, "Leave");
  // The change of scene is checked after another frame and not directly after the click.
  f.Frame();
  EXPECT_EQ(f.world.scenes().activeScene().name, content::kMenuScene);
}

TEST(LevelEditorDialogs, LoadingOverUnsavedChangesAsksFirst) {
  EditorFixture f;
  f.Open();
  f.Place("Crate", {0, 0});
  f.Save("one");
  f.Place("Ball", {3, 0});
  // The file has one piece and the level has two, so the child count tells whether the load went
  // through.
  f.Load("one.json");
  EXPECT_TRUE(f.view->loadLevelMenu->activeSelf());
  EXPECT_NE(f.view->loadMessage->text.find("unsaved changes"), std::string::npos)
      << f.view->loadMessage->text;
  EXPECT_EQ(f.level().childCount(), 2);
  // Submitting the same name a second time is the answer to the question; no other button is
  // pressed.
  f.Type(*f.view->loadLevelName, "one.json");
  EXPECT_FALSE(f.view->loadLevelMenu->activeSelf());
  EXPECT_EQ(f.level().childCount(), 1);
}

TEST(LevelEditorInspector, BodyWithoutMaterialGetsTheDefaultOne) {
  EditorFixture f;
  f.Open();
  GameObject& crate = f.Place("Crate", {0, 0});
  auto* body = crate.GetComponent<engine::Rigidbody2D>();
  // The template gives the body no material, so the one found after selecting was supplied by the
  // editor.
  ASSERT_EQ(body->sharedMaterial(), nullptr);
  f.Select({0, 0});
  ASSERT_NE(body->sharedMaterial(), nullptr);
  EXPECT_EQ(body->sharedMaterial()->friction, 0.3f);
  EXPECT_EQ(body->sharedMaterial()->bounciness, 0);
  EXPECT_EQ(f.view->physFriction->text(), "0.3");
  EXPECT_EQ(f.view->physBounciness->text(), "0");
  EXPECT_TRUE(f.view->physicsToggle->isOn());
  EXPECT_TRUE(f.view->physFriction->interactable);
  f.Type(*f.view->physBounciness, "0.8");
  EXPECT_EQ(body->sharedMaterial()->bounciness, 0.8f);
  // Switching physics off makes the body Static and keeps the component, and the material fields
  // are disabled along with it.
  f.Click(*f.view->physicsToggle);
  EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Static);
  EXPECT_FALSE(f.view->physFriction->interactable) << "material fields follow the toggle";
}

TEST(LevelEditorInspector, TypingIntoAFieldIsNotACommand) {
  EditorFixture f;
  f.Open();
  GameObject& block = f.Place("Block", {0, 0});
  f.Select({0, 0});
  // The click gives the field the focus, which is what must keep the keys below from acting as
  // commands.
  f.Click(*f.view->posY);
  for (Key key : {Key::kD, Key::kE, Key::kP, Key::kQ}) f.Press(key);
  ASSERT_EQ(f.level().childCount(), 1);
  // Compares the object itself as well as the count: a delete followed by a placement would also
  // leave one child, but a different one.
  EXPECT_EQ(&f.Child(0), &block);
  EXPECT_TRUE(f.editor->document().deleteHistory().empty());
  EXPECT_FALSE(f.editor->physics);
  EXPECT_EQ(f.editor->selectedObject(), &block);
}

// Every kind of edit, undone back to the bytes before it and redone to the bytes after it.
TEST(LevelEditorUndo, EveryEditUndoesAndRedoesToTheSameSavedBytes) {
  // The edits capture nothing, so the lambdas convert to plain function pointers. Each one works
  // on a fresh level whose crate is selected, and must amount to exactly one undo step.
  struct Edit {
    const char* name;
    void (*apply)(EditorFixture&);
  } edits[] = {
      {"place",
       [](EditorFixture& f) {
         f.Place("Ball", {2, 2});
       }},
      {"move",
       [](EditorFixture& f) {
         f.Drag({0, 0}, {1.5f, -1});
       }},
      {"turn", [](EditorFixture& f) { f.Scroll(2); }},
      {"snap", [](EditorFixture& f) { f.Press(Key::kLeftShift); }},
      {"delete", [](EditorFixture& f) { f.Press(Key::kD); }},
      {"duplicate", [](EditorFixture& f) { f.Press(Key::kD, {Key::kLeftControl}); }},
      {"inspector", [](EditorFixture& f) { f.Type(*f.view->scaleX, "2.5"); }},
      {"colour", [](EditorFixture& f) { f.Click(*f.view->colorH); }},
      {"physics", [](EditorFixture& f) { f.Click(*f.view->physicsToggle); }},
  };
  for (const Edit& edit : edits) {
    EditorFixture f;
    f.Open();
    // The turn to 10 degrees gives the snap edit something to do: 10 goes to 15, whereas an
    // unturned crate would stay as it is.
    f.Place("Crate", {0, 0}).transform().SetRotation(10);
    // The second piece makes order count. An undone delete must put the crate back in front of the
    // platform, or the bytes would differ.
    f.Place("Long Platform", {0, -4});
    f.Select({0, 0});
    f.Save("before");
    edit.apply(f);
    f.Save("after");
    // An edit that did nothing would pass the undo and redo checks without testing anything, so it
    // is ruled out first.
    ASSERT_NE(f.SavedText("before.json"), f.SavedText("after.json")) << edit.name;
    f.Press(Key::kZ, {Key::kLeftControl});
    // Saving must not touch the history, because the redo that follows has to survive it.
    f.Save("undone");
    EXPECT_EQ(f.SavedText("undone.json"), f.SavedText("before.json")) << edit.name;
    f.Press(Key::kY, {Key::kLeftControl});
    f.Save("redone");
    EXPECT_EQ(f.SavedText("redone.json"), f.SavedText("after.json")) << edit.name;
  }
}

TEST(LevelEditorUndo, HistoryKeepsAHundredSteps) {
  vendle::EditHistory history;
  // Records 151 different states, with x from 0 to 150. Only the last hundred steps can be undone,
  // so going back from 150 ends at 50.
  for (int i = 0; i <= 150; ++i) {
    LevelObject step = Named("Block");
    step.position.x = static_cast<float>(i);
    history.Record({{{vendle::PieceId{1}, step}}});
  }
  EXPECT_EQ(history.undoCount(), vendle::EditHistory::kDepth);
  // Recording the state that is already current returns false, so an edit without effect does not
  // push out an older step.
  EXPECT_FALSE(history.Record(history.current())) << "no change, no step";
  int undone = 0;
  while (history.Undo()) ++undone;
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(history.current().pieces.front().record.position.x, 50);
}

TEST(LevelEditorExtras, GridSnapPutsDraggedObjectsOnHalfUnits) {
  EditorFixture f;
  f.Open();
  GameObject& block = f.Place("Block", {0, 0});
  f.Select({0, 0});
  f.Press(Key::kG);
  // On the half-unit grid 1.3 goes to 1.5 and -0.8 goes to -1.
  f.Drag({0, 0}, {1.3f, -0.8f});
  EXPECT_EQ(block.transform().position().xy(), (Vec2{1.5f, -1}));
  f.Press(Key::kG);
  f.Drag({1.5f, -1}, {1.3f, -0.8f});
  // G has switched the grid off again. The tolerance is far smaller than the 0.2 between 1.3 and
  // the nearest grid point, so a snapped value could not pass.
  EXPECT_NEAR(block.transform().position().x, 1.3f, 0.03f);
}

TEST(LevelEditorExtras, PaletteListsEveryLevelPrefabAndPicksWhatEPlaces) {
  EditorFixture f;
  // Registered before the editor opens, so it has to reach the palette by way of the resource
  // folder and not through a fixed list.
  f.world.resources().Register("Level Prefabs/Added Later", [](GameObject& root) {
    root.AddComponent<engine::SpriteRenderer>();
  });
  f.Open();
  f.Frame();  // the palette lays out the entries it made in the first frame
  std::vector<std::string> labels;
  engine::Button* added = nullptr;
  for (engine::Transform* entry : f.view->prefabSelector->children()) {
    labels.push_back(entry->gameObject().GetComponentInChildren<engine::Text>()->text);
    if (labels.back() == "Added Later") added = entry->gameObject().GetComponent<engine::Button>();
  }
  // Checks that these names are present but not that they are the only ones, so adding a prefab
  // does not break the test.
  for (const char* piece :
       {"Block", "Long Platform", "Thin Plank", "Ramp", "Wall", "Crate", "Ball", "Spawnpoint"}) {
    EXPECT_NE(std::find(labels.begin(), labels.end(), piece), labels.end()) << piece;
  }
  ASSERT_NE(added, nullptr);
  f.Click(*added);
  f.PointAt({3, 1});
  // E places the picked prefab at the cursor, so both the name and the position are checked.
  f.Press(Key::kE);
  ASSERT_EQ(f.level().childCount(), 1);
  EXPECT_EQ(f.Child(0).name, "Added Later(Clone)");
  EXPECT_EQ(f.Child(0).transform().position(), (engine::Vec3{3, 1, 0}));
}

// Whatever another part of the game registers in the folder can be placed, run, saved and
// loaded back under the same name.
TEST(LevelEditorExtras, EveryLevelPrefabSurvivesPhysicsAndAFile) {
  EditorFixture f;
  f.Open();
  std::vector<std::string> names;
  float x = -6;
  for (const engine::Prefab* prefab : f.world.resources().LoadAll("Level Prefabs")) {
    f.Place(prefab->name, {x, 0});
    names.push_back(prefab->name);
    // The pieces may collide and scatter once physics runs. That does no harm, as only their names
    // and their order are compared.
    x += 1.5f;
  }
  f.Press(Key::kP);
  // Longer than any effect lives: a piece stays in its level until someone removes it.
  for (int i = 0; i < 4 * 60; ++i) f.Frame();
  f.Save("everything");
  f.Load("everything.json");
  f.Frame();
  ASSERT_EQ(f.level().childCount(), static_cast<int>(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    // Capturing strips the "(Clone)" ending, so the result can be compared directly with the
    // registered name.
    EXPECT_EQ(vendle::GameObjectToLevelObject(f.Child(static_cast<int>(i))).prefabName, names[i]);
  }
}

TEST(LevelEditorExtras, SpawnpointShowsOnlyInTheEditor) {
  EditorFixture f;
  f.Open();
  GameObject& marker = f.Place("Spawnpoint", {0, 0});
  f.Frame();
  EXPECT_TRUE(marker.GetComponent<engine::SpriteRenderer>()->enabled());
  // Moves to a scene without the editor. The marker is then spawned from a record, as a level
  // would be, and gets a frame in which to hide itself.
  f.world.scenes().LoadScene("Sandbox");
  f.Frame();
  GameObject* inGame = vendle::SpawnLevelObject(f.world, Named("Spawnpoint"));
  f.Frame();
  for (auto* sprite : inGame->GetComponentsInChildren<engine::SpriteRenderer>(true))
    EXPECT_FALSE(sprite->enabled());
}

TEST(LevelEditorExtras, AutosaveIsOfferedBackNextTimeAndNeverListed) {
  EditorFixture f;
  f.Open();
  f.Place("Crate", {1, 1});
  f.Place("Ball", {3, 1});
  const std::filesystem::path autosave = f.editor->document().AutosaveFile();
  // Stops as soon as the file appears and gives up after 90 frames, so a lost autosave fails the
  // next line instead of looping for ever.
  for (int i = 0; i < 90 && !std::filesystem::exists(autosave); ++i) f.Frame();
  ASSERT_TRUE(std::filesystem::exists(autosave));
  EXPECT_TRUE(vendle::ListSavedLevels(f.Levels()).empty());
  f.Press(Key::kF2, {Key::kLeftShift});  // asks first: the level is not saved
  ASSERT_TRUE(f.view->leaveDialog->activeSelf());
  f.ClickIn(*f.view->leaveDialog, "Leave");
  f.Frame();
  // Build index 0 boots the session, which opens the title screen.
  EXPECT_EQ(f.world.scenes().activeScene().name, content::kMenuScene);
  // The editor holds the simulation still until P, so leaving it has to hand the automatic
  // stepping back to the rest of the game.
  EXPECT_TRUE(f.world.Get<engine::Physics2D>().autoSimulation) << "the game's physics runs again";

  // Reopens the editor in the same world and folder, where the autosave from the first visit still
  // lies.
  f.Open();
  ASSERT_TRUE(f.view->restoreOffer->activeSelf());
  f.Press(Key::kE);
  EXPECT_EQ(f.level().childCount(), 0) << "the offer waits for an answer";
  f.ClickIn(*f.view->restoreOffer, "Restore");
  f.Frame();
  ASSERT_EQ(f.level().childCount(), 2);
  EXPECT_EQ(f.Child(1).name, "Ball(Clone)");
  // A proper save removes the autosave, and that is why the last Open makes no offer.
  f.Save("kept");
  EXPECT_FALSE(std::filesystem::exists(autosave)) << "saved work needs no autosave";
  f.Open();
  EXPECT_FALSE(f.view->restoreOffer->activeSelf());
}

TEST(LevelEditorExtras, LoadDialogListsNewestFirstAndDeletesAfterConfirmation) {
  EditorFixture f;
  f.Open();
  std::filesystem::create_directories(f.Levels());
  auto now = std::filesystem::file_time_type::clock::now();
  // Neither the order of writing nor the alphabet gives the expected list: by name it would be
  // middle, newest, old. Only sorting by time puts newest first.
  const char* files[] = {"old.json", "newest.json", "middle.json"};
  int age[] = {300, 0, 100};
  for (int i = 0; i < 3; ++i) {
    std::ofstream(f.Levels() / files[i]) << R"({"levelObjects":[]})";
    // The times are set by hand, because three files written in a row could share a timestamp.
    std::filesystem::last_write_time(f.Levels() / files[i], now - std::chrono::seconds(age[i]));
  }
  f.Press(Key::kF2);
  f.Frame();
  std::vector<std::string> shown;
  for (engine::Transform* entry : f.view->savedLevelList->children()) {
    shown.push_back(entry->gameObject().name);
    engine::Text* caption = entry->gameObject().GetComponentInChildren<engine::Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, entry->gameObject().name) << "the row reads as its level";
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"newest", "middle", "old"}));
  // Row 1 is "middle". The row shows the bare name, but clicking it fills in the full file name
  // that loading expects.
  f.Click(*f.view->savedLevelList->GetChild(1)->gameObject().GetComponent<engine::Button>());
  EXPECT_EQ(f.view->loadLevelName->text(), "middle.json");
  f.Click(*f.view->deleteLevelBtn);
  EXPECT_TRUE(std::filesystem::exists(f.Levels() / "middle.json")) << "the first press asks";
  // The second press on the same button confirms the delete.
  f.Click(*f.view->deleteLevelBtn);
  EXPECT_FALSE(std::filesystem::exists(f.Levels() / "middle.json"));
  f.Frame();
  EXPECT_EQ(f.view->savedLevelList->childCount(), 2);
}

}  // namespace
