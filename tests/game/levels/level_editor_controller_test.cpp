/*
 * Drives a LevelEditor through the input system alone, as a player would, and checks its document,
 * selection, tool and dialogs afterwards. ControllerFixture sets up a world with a camera and
 * templates, and its helpers turn a point in the level or a key press into input states followed
 * by ticks, since the editor reacts to input only when a frame runs. Some tests place pieces
 * directly in the document to skip the keys they do not examine. Positions are compared with a
 * tolerance because the pointer goes through screen coordinates and back.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/levels/level_editor.h"
#include "game/levels/link_ends.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::Key;
using engine::Vec2;
using vendle::EditorDialog;
using vendle::LevelEditor;
using vendle::PieceId;

// The controller with a camera and one template, and no view: keys and the mouse alone
// edit its document.
struct ControllerFixture {
  // The initialisers rely on the order of the members below: the folder exists before the world
  // that stores data in it, and input refers into the world.
  ControllerFixture() : world(Settings(folder)), scope(world), input(world.Get<engine::Input>()) {
    world.resources().Register("Level Prefabs/Crate", [](engine::GameObject& root) {
      root.AddComponent<engine::SpriteRenderer>();
      root.AddComponent<engine::BoxCollider2D>();
      root.AddComponent<engine::Rigidbody2D>();
    });
    Linkable("Switch", vendle::LinkEnds::Output::kSignal, 0);
    Linkable("Light", vendle::LinkEnds::Output::kNone, 1);
    Linkable("Gate", vendle::LinkEnds::Output::kGate, 2);
    engine::GameObject& lens = world.CreateObject("Camera");
    lens.transform().SetPosition({0, 0, -10});
    camera = &lens.AddComponent<engine::Camera>();
    camera->orthographicSize = 8;
    LevelEditor& added = world.CreateObject("Level Editor").AddComponent<LevelEditor>();
    // Set before the first tick below, so the editor has its camera by the time it first updates.
    added.mainCamera = camera;
    editor = &added;
    Frame();
  }
  static engine::WorldSettings Settings(const testing_support::TempFolder& folder) {
    engine::WorldSettings settings;
    settings.dataFolder = folder.path();
    settings.echoLog = false;
    return settings;
  }

  void Linkable(const std::string& name, vendle::LinkEnds::Output output, uint32_t inputs) {
    world.resources().Register("Level Prefabs/" + name, [=](engine::GameObject& root) {
      root.AddComponent<engine::BoxCollider2D>();
      auto& ends = root.AddComponent<vendle::LinkEnds>();
      ends.output = output;
      ends.inputs = inputs;
      // Derived from the count, so of the templates here only the gate, with two inputs, gets gate
      // inputs.
      ends.gateInputs = inputs > 1;
    });
  }
  // Goes straight to the document and commits nothing itself. Pieces placed in a row this way end
  // up in one undo step.
  PieceId Place(const std::string& name, Vec2 at) {
    return editor->document().Place(*world.resources().Load("Level Prefabs/" + name), at);
  }
  // Press and release get a frame each. Set within one frame, the button would be up again before
  // the editor looked at it.
  void Click(Vec2 at) {
    PointAt(at);
    input.SetMouseButton(0, true);
    Frame();
    input.SetMouseButton(0, false);
    Frame();
  }

  void Frame() { world.Tick(1.0f / 60); }
  // Tests name points in level units; the camera turns them into the screen position that the
  // mouse reports. The tick lets the editor see the move before a key or button follows.
  void PointAt(Vec2 at) {
    input.SetMousePosition(camera->WorldToScreenPoint(at));
    Frame();
  }
  // Modifiers go down before the key and are held through its frame, so the editor sees the
  // combination at once. The second tick shows the key as released, without which pressing the
  // same key again would not count as a new press.
  void Press(Key key, std::initializer_list<Key> held = {}) {
    for (Key modifier : held) input.SetKey(modifier, true);
    input.SetKey(key, true);
    Frame();
    input.SetKey(key, false);
    for (Key modifier : held) input.SetKey(modifier, false);
    Frame();
  }
  // The record is dereferenced unchecked, so the piece has to be in the level still.
  Vec2 PositionOf(PieceId id) { return editor->document().Record(id)->position; }

  // Declared first and so destroyed last, after the world that uses the folder.
  testing_support::TempFolder folder;
  engine::World world;
  engine::World::Scope scope;
  engine::Input& input;
  engine::Camera* camera = nullptr;
  LevelEditor* editor = nullptr;
};

TEST(LevelEditorController, KeysAndMouseEditTheDocumentWithoutAView) {
  ControllerFixture f;
  vendle::LevelDocument& document = f.editor->document();
  ASSERT_NE(f.editor->selectedPrefab, nullptr) << "the first template is ready to place";
  f.PointAt({2, 1});
  f.Press(Key::kE);
  ASSERT_EQ(document.pieces().size(), 1u);
  PieceId crate = document.pieces().front();
  EXPECT_NEAR(f.PositionOf(crate).x, 2, 0.05f);

  f.Press(Key::kQ);
  EXPECT_EQ(f.editor->selection(), crate);
  // The button stays down over both moves, which makes them one drag. The history then counts two
  // steps, one for the placing and one for the drag, however many frames it took.
  f.input.SetMouseButton(0, true);
  f.PointAt({1, 0});
  f.PointAt({0.5f, -0.5f});
  f.input.SetMouseButton(0, false);
  f.Frame();
  EXPECT_NEAR(f.PositionOf(crate).x, 0.5f, 0.05f);
  EXPECT_EQ(document.history().undoCount(), 2u) << "the placing and the whole drag";

  f.Press(Key::kD, {Key::kLeftControl});
  ASSERT_EQ(document.pieces().size(), 2u);
  PieceId copy = f.editor->selection();
  EXPECT_NE(copy, crate);
  // D alone deletes the selected copy, where Ctrl+D above made it; Z alone then restores it, where
  // Ctrl+Z undoes. The modifier has to keep the two meanings apart.
  f.Press(Key::kD);
  EXPECT_EQ(document.pieces(), (std::vector<PieceId>{crate}));
  EXPECT_EQ(f.editor->selection(), PieceId::kNone);
  f.Press(Key::kZ);
  EXPECT_EQ(document.pieces(), (std::vector<PieceId>{crate, copy}));
  // The steps so far are place, drag, duplicate, delete and restore. The first Ctrl+Z takes back
  // the restore, the second the delete, so both pieces stand again; the third removes the
  // duplicate.
  f.Press(Key::kZ, {Key::kLeftControl});
  f.Press(Key::kZ, {Key::kLeftControl});
  EXPECT_EQ(document.pieces(), (std::vector<PieceId>{crate, copy})) << "back to before the delete";
  f.Press(Key::kZ, {Key::kLeftControl});
  EXPECT_EQ(document.pieces(), (std::vector<PieceId>{crate}));

  f.Press(Key::kF1);
  EXPECT_EQ(f.editor->dialog(), EditorDialog::kSave);
  // E would place a second crate under the pointer if the save dialog did not hold the keys back.
  f.Press(Key::kE);
  EXPECT_EQ(document.pieces().size(), 1u) << "an open dialog holds the level still";
  EXPECT_EQ(f.editor->SaveLevel("mine"), std::nullopt);
  EXPECT_EQ(f.editor->dialog(), EditorDialog::kNone);
}

// Two switches, a gate and a light in a row, linked with L and the left mouse button.
TEST(LevelEditorController, TheLinkToolFeedsTheSelectedPiecesInputsFromPickedSources) {
  ControllerFixture f;
  vendle::LevelDocument& document = f.editor->document();
  PieceId a = f.Place("Switch", {-6, 0});
  PieceId b = f.Place("Switch", {-3, 0});
  PieceId gate = f.Place("Gate", {0, 0});
  PieceId light = f.Place("Light", {3, 0});
  f.Frame();

  // The piece selected with Q is the one to receive links; the click that follows L picks the
  // source.
  f.PointAt({0, 0});
  f.Press(Key::kQ);
  f.Press(Key::kL);
  ASSERT_TRUE(f.editor->linking());
  EXPECT_EQ(f.editor->linking()->input, 0u);
  f.Click({-6, 0});
  EXPECT_EQ(document.SourceOf(gate, 0), a);
  EXPECT_FALSE(f.editor->linking()) << "one link, then the tool rests";
  EXPECT_NEAR(f.PositionOf(gate).x, 0, 1e-4f) << "the pick is no drag of the selection";
  f.Press(Key::kL);
  EXPECT_EQ(f.editor->linking()->input, 1u) << "the first free input";
  // The light has no output, so the document's refusal is shown as the notice. The tool keeps
  // waiting on input 1, and the good pick after it clears the notice.
  f.Click({3, 0});
  EXPECT_EQ(f.editor->notice(), "The Light gives no signal.");
  ASSERT_TRUE(f.editor->linking()) << "a refused pick leaves the tool waiting";
  f.Click({-3, 0});
  EXPECT_EQ(document.SourceOf(gate, 1), b);
  EXPECT_TRUE(f.editor->notice().empty());

  // L again goes on to the next input, past the last it stops; Delete unlinks; Escape stops.
  f.Press(Key::kL);
  EXPECT_EQ(f.editor->linking()->input, 0u) << "all linked: the first";
  f.Press(Key::kL);
  EXPECT_EQ(f.editor->linking()->input, 1u);
  f.Press(Key::kDelete);
  EXPECT_EQ(document.SourceOf(gate, 1), PieceId::kNone);
  EXPECT_FALSE(f.editor->linking());
  // Input 1 is free again after the unlink, so L starts the tool once more and gives Escape
  // something to stop.
  f.Press(Key::kL);
  f.Press(Key::kEscape);
  EXPECT_FALSE(f.editor->linking());
  EXPECT_EQ(f.editor->dialog(), EditorDialog::kNone) << "Escape stopped the tool, nothing more";

  f.PointAt({3, 0});
  f.Press(Key::kQ);
  f.Press(Key::kL);
  f.Click({0, 0});
  EXPECT_EQ(document.SourceOf(light, 0), gate);
  f.PointAt({-6, 0});
  f.Press(Key::kQ);
  f.Press(Key::kL);
  // A switch has no inputs, so the tool does not start at all and says why.
  EXPECT_FALSE(f.editor->linking());
  EXPECT_EQ(f.editor->notice(), "The Switch takes no link.");
  EXPECT_EQ(document.links().size(), 2u);
  // The four pieces placed at the start count as one step, followed by two links on the gate, one
  // unlink and the link on the light: 1 + 2 + 1 + 1 = 5.
  EXPECT_EQ(document.history().undoCount(), 5u) << "the placing, each link and the unlink";
}

TEST(LevelEditorController, AGroupIsPickedWithCtrlQAndDuplicatedWithItsLinks) {
  ControllerFixture f;
  vendle::LevelDocument& document = f.editor->document();
  PieceId a = f.Place("Switch", {-3, 0});
  PieceId light = f.Place("Light", {0, 0});
  PieceId crate = f.Place("Crate", {3, 0});
  ASSERT_EQ(document.Link(light, 0, a), std::nullopt);
  f.Frame();
  f.PointAt({-3, 0});
  f.Press(Key::kQ);
  f.PointAt({0, 0});
  f.Press(Key::kQ, {Key::kLeftControl});
  f.PointAt({3, 0});
  f.Press(Key::kQ, {Key::kLeftControl});
  // The second Ctrl+Q on the crate takes it out of the group, and the selection falls back to the
  // light, the piece picked before it.
  f.Press(Key::kQ, {Key::kLeftControl});
  EXPECT_EQ(f.editor->group(), (std::vector<PieceId>{a, light})) << "Ctrl+Q again takes it out";
  EXPECT_EQ(f.editor->selection(), light);

  f.PointAt({0, 0});
  f.Press(Key::kD, {Key::kLeftControl});
  ASSERT_EQ(f.editor->group().size(), 2u);
  // The copies become the new group in the order of the originals, so index 0 is the copied switch
  // and index 1 the copied light.
  const PieceId copyA = f.editor->group()[0];
  const PieceId copyLight = f.editor->group()[1];
  EXPECT_EQ(document.SourceOf(copyLight, 0), copyA) << "the copies are linked among themselves";
  EXPECT_EQ(document.SourceOf(light, 0), a);

  // The group moves together with the drag, and D deletes it with its links.
  const Vec2 offset = f.PositionOf(copyLight) - f.PositionOf(copyA);
  // Points at where the copied light is instead of at fixed numbers, as the editor decides where
  // duplicates land.
  f.PointAt(f.PositionOf(copyLight));
  f.input.SetMouseButton(0, true);
  // Ten moves from -0.5 to 4. Steps of 0.5 are exact in a float, so the last one lands on 4 and
  // the loop does not stop short. The light follows the pointer, and the switch has to keep its
  // distance from it.
  for (float y = -0.5f; y <= 4; y += 0.5f) f.PointAt({1, y});
  f.input.SetMouseButton(0, false);
  f.Frame();
  EXPECT_NEAR(f.PositionOf(copyLight).y, 4, 0.05f);
  EXPECT_NEAR((f.PositionOf(copyLight) - f.PositionOf(copyA)).x, offset.x, 1e-3f);
  f.Press(Key::kD);
  EXPECT_EQ(document.pieces(), (std::vector<PieceId>{a, light, crate}));
  // The link between the copies went with them; the one from the first switch to the light
  // remains.
  EXPECT_EQ(document.links().size(), 1u);
  EXPECT_TRUE(f.editor->group().empty());
}

TEST(LevelEditorController, LeavingAndLoadingAskFirstWhenTheLevelIsNotSaved) {
  ControllerFixture f;
  // Nothing has been edited yet, so Escape opens the question even when there is no work to lose.
  f.Press(Key::kEscape);
  EXPECT_EQ(f.editor->dialog(), EditorDialog::kLeave) << "Escape asks";
  f.Press(Key::kEscape);
  EXPECT_EQ(f.editor->dialog(), EditorDialog::kNone) << "and again closes the question";

  f.Place("Crate", {0, 0});
  EXPECT_EQ(f.editor->SaveLevel("one"), std::nullopt);
  f.Place("Crate", {2, 0});
  // The first call changes nothing and returns the question as its message; the same call again
  // counts as the answer and loads, dropping the second crate.
  std::optional<std::string> asked = f.editor->LoadLevel("one.json");
  ASSERT_TRUE(asked);
  EXPECT_NE(asked->find("unsaved changes"), std::string::npos) << *asked;
  EXPECT_EQ(f.editor->document().pieceCount(), 2u) << "nothing loaded yet";
  EXPECT_EQ(f.editor->LoadLevel("one.json"), std::nullopt) << "asked once, the second loads";
  f.Frame();
  EXPECT_EQ(f.editor->document().pieceCount(), 1u);

  // A new change after the load makes the level unsaved once more, so the earlier answer does not
  // carry over to leaving with Shift+F2.
  f.Place("Crate", {2, 0});
  f.Press(Key::kF2, {Key::kLeftShift});
  EXPECT_EQ(f.editor->dialog(), EditorDialog::kLeave) << "unsaved: Shift+F2 asks too";
  f.editor->CloseDialog();
  EXPECT_EQ(f.editor->SaveLevel("one"), std::nullopt);
  EXPECT_EQ(f.editor->LoadLevel("one.json"), std::nullopt) << "saved: loads at once";
}

}  // namespace
