/*
 * Runs LevelDocument in a live World with files in a temporary folder, so an expectation can
 * follow an edit from the call, through the piece it changes, to the JSON on disk and back. A test
 * builds a DocumentFixture, edits through the document, closes the edits into a step with Commit,
 * and compares whole values: CaptureLevel gives what a file holds, Capture the state with piece
 * ids that undo has to bring back. Edits between two Commits form one step, so the place of a
 * Commit decides what a later Undo takes back. Ticking the world moves the clock that the autosave
 * waits on.
 */
#include "game/levels/level_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/core/data_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/levels/level_files.h"
#include "game/levels/link_ends.h"
#include "tests/support/temp_folder.h"

namespace vendle {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// Piece. The record is wrapped in a level of one piece, so a failed comparison prints its fields
// in the form a file holds them.
void PrintTo(const Piece& piece, std::ostream* out) {
  *out << "#" << static_cast<uint32_t>(piece.id) << " " << SerializeLevel({{piece.record}});
}

// Input 0 of piece 3 fed by piece 1 prints as "#1 -> #3.0", source first, although Link takes the
// target first.
void PrintTo(const PieceLink& link, std::ostream* out) {
  *out << "#" << static_cast<uint32_t>(link.source) << " -> #"
       << static_cast<uint32_t>(link.target) << "." << link.input;
}

}  // namespace vendle

namespace {

using engine::GameObject;
using engine::Vec2;
using vendle::Level;
using vendle::LevelDocument;
using vendle::PieceId;
using vendle::LevelState;
using vendle::PieceLink;

constexpr float kFrame = 1.0f / 60;

// The document on its own: a World with three templates and a data folder, no scene, no
// camera, no widget. The physics stands still, as in the editor before P.
struct DocumentFixture {
  // The folder belongs to the test and has to outlive the fixture. That lets two fixtures use one
  // folder in turn, which the autosave test needs. The document member is already built when this
  // body registers the templates, so they only have to be in place before a test asks for one.
  explicit DocumentFixture(const testing_support::TempFolder& folder)
      : world(Settings(folder)), scope(world) {
    // The crate's body is dynamic, so a simulated Frame could move it, and states captured before
    // and after a tick would differ for a reason no edit gave.
    world.Get<engine::Physics2D>().autoSimulation = false;
    engine::Resources& resources = world.resources();
    // No body type is set here, and the crate is captured as dynamic, which makes it the
    // counterpart of the static platform.
    resources.Register("Level Prefabs/Crate", [](GameObject& root) {
      root.AddComponent<engine::SpriteRenderer>().color = {0.7f, 0.5f, 0.3f, 1};
      root.AddComponent<engine::BoxCollider2D>();
      root.AddComponent<engine::Rigidbody2D>();
    });
    // The sprite sits on a child, not on the root, so setting or reading the platform's colour has
    // to reach into the children, and PieceOf has a part that is not itself the piece.
    resources.Register("Level Prefabs/Platform", [](GameObject& root) {
      root.AddComponent<engine::BoxCollider2D>().SetSize({4, 0.5f});
      root.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Static);
      GameObject& face = root.world().CreateObject("Face", &root.transform());
      face.AddComponent<engine::SpriteRenderer>().color = {0.4f, 0.4f, 0.5f, 1};
    });
    // With this tag the sprite does not count as colourable, and there is no body either, so a
    // marker is captured with a black colour and dynamic false.
    resources.Register("Level Prefabs/Marker", [](GameObject& root) {
      root.tag = "IgnoreColor";
      root.AddComponent<engine::SpriteRenderer>();
    });
    // What links connect: a switch that gives a signal, a light with one input, a gate
    // with two.
    Linkable("Switch", vendle::LinkEnds::Output::kSignal, 0, false);
    Linkable("Light", vendle::LinkEnds::Output::kNone, 1, false);
    Linkable("Gate", vendle::LinkEnds::Output::kGate, 2, true);
  }

  // Registers a template whose LinkEnds alone decide which links it may take or give. The tests'
  // refusal messages follow from these values.
  void Linkable(const std::string& name, vendle::LinkEnds::Output output, uint32_t inputs,
                bool gateInputs) {
    // The lambda captures by value because it runs when a piece is built, long after the arguments
    // of this call are gone.
    world.resources().Register("Level Prefabs/" + name, [=](GameObject& root) {
      root.AddComponent<engine::BoxCollider2D>();
      root.AddComponent<engine::SpriteRenderer>();
      auto& ends = root.AddComponent<vendle::LinkEnds>();
      ends.output = output;
      ends.inputs = inputs;
      ends.gateInputs = gateInputs;
    });
  }

  // Static because the constructor calls it to build world, before any member exists.
  static engine::WorldSettings Settings(const testing_support::TempFolder& folder) {
    engine::WorldSettings settings;
    settings.dataFolder = folder.path();
    settings.echoLog = false;
    return settings;
  }

  // The result of Load is dereferenced unchecked, so the name has to be one registered above.
  const engine::Prefab& Template(const std::string& name) {
    return *world.resources().Load("Level Prefabs/" + name);
  }
  void Frame() { world.Tick(kFrame); }
  // Returns the file's text unparsed, so that two saves can be compared byte for byte.
  std::string Saved(const std::string& fileName) {
    return testing_support::FileText(vendle::LevelsFolder(world) / fileName);
  }

  // The order of these members matters: the world is built first and destroyed last, so the scope
  // and the document, which both refer to it, never outlive it.
  engine::World world;
  engine::World::Scope scope;
  LevelDocument document{world};
};

TEST(LevelDocument, PiecesSaveAndLoadBackAsTheyWereEdited) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  PieceId crate = f.document.Place(f.Template("Crate"), {-2, 1});
  PieceId platform = f.document.Place(f.Template("Platform"), {0, -3});
  PieceId marker = f.document.Place(f.Template("Marker"), {5, 5});
  // Rotation is kept as a turn from 0 up to 360, so -30 is expected back as -30 + 360 = 330.
  f.document.SetRotation(crate, -30);
  f.document.SetScale(platform, {2, -0.5f});
  f.document.SetColor(platform, {0, 1, 0, 0.5f});
  f.document.SetDynamic(platform, true);
  // Far outside the allowed range on x only: x is expected at kMaxLevelCoordinate while y stays
  // -3, so the bound works per axis.
  f.document.SetPosition(marker, {1e9f, -3});
  f.Frame();

  Level edited = f.document.CaptureLevel();
  ASSERT_EQ(edited.levelObjects.size(), 3u);
  EXPECT_EQ(edited.levelObjects[0],
            (vendle::LevelObject{"Crate", {-2, 1}, {1, 1}, 330, true, {0.7f, 0.5f, 0.3f, 1}}));
  EXPECT_EQ(edited.levelObjects[1],
            (vendle::LevelObject{"Platform", {0, -3}, {2, -0.5f}, 0, true, {0, 1, 0, 0.5f}}));
  EXPECT_EQ(
      edited.levelObjects[2],
      (vendle::LevelObject{
          "Marker", {vendle::kMaxLevelCoordinate, -3}, {1, 1}, 0, false, engine::Color::Black()}))
      << "no body, no colourable sprite, a coordinate within the bound";

  ASSERT_EQ(f.document.Save("round trip"), std::nullopt);
  EXPECT_EQ(f.document.fileName(), "round_trip.json");
  // A second document in the same world has its own pieces, so what it captures after Load can
  // only have come from the file.
  LevelDocument other(f.world);
  ASSERT_EQ(other.Load("round_trip.json"), std::nullopt);
  EXPECT_EQ(other.CaptureLevel(), edited);
  // Looks at the body itself, not the record: the template makes it static, so finding it dynamic
  // proves that the loaded value was applied to the object.
  EXPECT_EQ(other.ObjectOf(other.pieces()[1])->GetComponent<engine::Rigidbody2D>()->bodyType(),
            engine::RigidbodyType2D::Dynamic);
  // Equal bytes after load and save show that the round trip neither drops nor rewrites a value,
  // even one that the comparison of levels might miss.
  ASSERT_EQ(other.Save("again"), std::nullopt);
  EXPECT_EQ(f.Saved("again.json"), f.Saved("round_trip.json"));
}

TEST(LevelDocument, PiecesKeepTheirIdsAndPartsNameTheirPiece) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  PieceId crate = f.document.Place(f.Template("Crate"), {0, 0});
  PieceId platform = f.document.Place(f.Template("Platform"), {0, -3});
  EXPECT_NE(crate, PieceId::kNone);
  EXPECT_NE(crate, platform);
  // Child 0 is the "Face" object that the platform template creates, so PieceOf has to find the
  // piece from one of its parts.
  GameObject& face = f.document.ObjectOf(platform)->transform().GetChild(0)->gameObject();
  EXPECT_EQ(f.document.PieceOf(face), platform);
  GameObject& stranger = f.world.CreateObject("Stranger");
  EXPECT_EQ(f.document.PieceOf(stranger), PieceId::kNone);

  // Closes the placing, so that the delete and the restore below become one step together.
  f.document.Commit();
  f.document.Delete(crate);
  EXPECT_EQ(f.document.ObjectOf(crate), nullptr);
  EXPECT_EQ(f.document.Restore(), crate) << "a restored piece is the one that was deleted";
  f.document.Commit();
  // The restored crate goes to the end of the list. As the delete and the restore share a step,
  // the order is all that this step changed, and Undo has to put even that back.
  EXPECT_EQ(f.document.pieces(), (std::vector<PieceId>{platform, crate}));
  f.document.Undo();
  EXPECT_EQ(f.document.pieces(), (std::vector<PieceId>{crate, platform}));
  // A new id must not collide with a piece that came back through Undo, or ids held by links and
  // selections would name two pieces.
  PieceId placed = f.document.Place(f.Template("Marker"), {1, 1});
  EXPECT_NE(placed, crate);
  EXPECT_NE(placed, platform);
}

// Every kind of edit, from a level of a crate, a platform and (for restore) a deleted
// marker: the step undoes to the state before it and redoes to the state after it, ids
// included.
TEST(LevelDocument, EveryEditUndoesAndRedoes) {
  // Hands the ids to the edits as an argument: the lambdas below are stored as plain function
  // pointers, which only lambdas without captures convert to.
  struct Pieces {
    PieceId crate, platform, marker;
  };
  struct Edit {
    const char* name;
    void (*apply)(DocumentFixture&, const Pieces&);
  } edits[] = {
      {"place",
       [](DocumentFixture& f, const Pieces&) {
         f.document.Place(f.Template("Marker"), {3, 3});
       }},
      {"move",
       [](DocumentFixture& f, const Pieces& p) {
         f.document.SetPosition(p.crate, {1.5f, -1});
       }},
      {"turn", [](DocumentFixture& f, const Pieces& p) { f.document.SetRotation(p.crate, 45); }},
      {"scale",
       [](DocumentFixture& f, const Pieces& p) {
         f.document.SetScale(p.platform, {3, 1});
       }},
      {"colour",
       [](DocumentFixture& f, const Pieces& p) {
         f.document.SetColor(p.crate, {1, 0, 0, 1});
       }},
      {"body", [](DocumentFixture& f, const Pieces& p) { f.document.SetDynamic(p.crate, false); }},
      {"delete", [](DocumentFixture& f, const Pieces& p) { f.document.Delete(p.platform); }},
      {"restore", [](DocumentFixture& f, const Pieces&) { f.document.Restore(); }},
      {"duplicate", [](DocumentFixture& f, const Pieces& p) { f.document.Duplicate({p.platform}); }},
      {"load",
       [](DocumentFixture& f, const Pieces&) {
         std::string error;
         // ASSERT_TRUE returns from this lambda only. The loop below goes on after a failure here,
         // though the test is marked as failed.
         ASSERT_TRUE(vendle::WriteLevelFile(vendle::LevelsFolder(f.world) / "other.json",
                                            {{{"Marker", {7, 7}}}}, error));
         ASSERT_EQ(f.document.Load("other.json"), std::nullopt);
       }},
  };
  for (const Edit& edit : edits) {
    // A fresh folder and world for each edit keep the history at one known step, and keep the file
    // written by "load" away from the other edits.
    testing_support::TempFolder folder;
    DocumentFixture f(folder);
    Pieces pieces{f.document.Place(f.Template("Crate"), {0, 0}),
                  f.document.Place(f.Template("Platform"), {0, -3}),
                  f.document.Place(f.Template("Marker"), {4, 0})};
    // Gives "restore" something to bring back. The deletion falls into the same step as the
    // placing, so before holds two pieces: the crate and the platform.
    f.document.Delete(pieces.marker);
    ASSERT_TRUE(f.document.Commit());
    const LevelState before = f.document.Capture();
    edit.apply(f, pieces);
    ASSERT_TRUE(f.document.Commit()) << edit.name;
    const LevelState after = f.document.Capture();
    // An edit that did nothing would make the undo and redo checks below pass without testing
    // anything.
    ASSERT_NE(before, after) << edit.name;
    // Ticks between the steps so that Undo and Redo also meet a world that has run since the last
    // change, not only one in which nothing has been updated yet.
    f.Frame();

    ASSERT_TRUE(f.document.Undo()) << edit.name;
    f.Frame();
    EXPECT_EQ(f.document.Capture(), before) << edit.name;
    // Capture speaks of pieces only. Counting the children of the root also catches an object left
    // in the world after its piece is gone, or one built twice.
    EXPECT_EQ(f.document.root()->childCount(), static_cast<int>(before.pieces.size()))
        << edit.name;
    ASSERT_TRUE(f.document.Redo()) << edit.name;
    f.Frame();
    EXPECT_EQ(f.document.Capture(), after) << edit.name;
    // The one undone step has been redone, so nothing is left to redo.
    EXPECT_FALSE(f.document.Redo()) << edit.name;
  }
}

TEST(LevelDocument, AStepWithNoChangeIsNoStep) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  PieceId crate = f.document.Place(f.Template("Crate"), {0, 0});
  ASSERT_TRUE(f.document.Commit());
  // Sets the position that the crate already has. Together with the material below this leaves the
  // captured state as it was at the last Commit.
  f.document.SetPosition(crate, {0, 0});
  f.document.SetMaterial(crate, {0.9f, 0.5f, 3});  // a file does not keep it
  // changed() can be true although nothing in the state differs, so it is no promise that Commit
  // will add a step. Commit returns false here and the count stays at the one step of the placing.
  EXPECT_TRUE(f.document.changed());
  EXPECT_FALSE(f.document.Commit());
  EXPECT_EQ(f.document.history().undoCount(), 1u);
  // The material was applied all the same: density is the third value given above. It is just not
  // part of what a step records.
  EXPECT_EQ(f.document.Material(crate)->density, 3);
}

TEST(LevelDocument, AutosaveIsWrittenASecondAfterAStepAndOfferedBack) {
  testing_support::TempFolder folder;
  // Declared outside the block so that it survives the first fixture, whose world has to be gone
  // before the second one opens the folder.
  Level autosaved;
  {
    DocumentFixture f(folder);
    EXPECT_FALSE(f.document.HasAutosave());
    f.document.Place(f.Template("Crate"), {1, 1});
    f.document.Place(f.Template("Platform"), {3, 1});
    ASSERT_TRUE(f.document.Commit());
    const double stepped = f.world.time().time;
    const std::filesystem::path file = f.document.AutosaveFile();
    // The limit of three seconds past the step only ends the loop when no autosave appears; the
    // assertion after it then fails instead of the test hanging.
    while (!std::filesystem::exists(file) && f.world.time().time < stepped + 3) {
      f.Frame();
      f.document.AutosaveIfDue();
    }
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_GE(f.world.time().time - stepped, f.document.autosaveDelay);
    // The time is looked at once a frame, so the file appears at the first frame at or past the
    // delay. Two frames of slack, 2/60 s or about 0.033 s, cover that and the rounding of summed
    // frame times.
    EXPECT_LT(f.world.time().time - stepped, f.document.autosaveDelay + 2 * kFrame);
    EXPECT_TRUE(vendle::ListSavedLevels(vendle::LevelsFolder(f.world)).empty())
        << "the autosave is no saved level";
    autosaved = f.document.CaptureLevel();
  }
  // A new world over the same folder stands for the next start of the game: only the files carry
  // over, neither pieces nor history.
  DocumentFixture next(folder);
  ASSERT_TRUE(next.document.HasAutosave());
  ASSERT_TRUE(next.document.RestoreAutosave());
  EXPECT_EQ(next.document.CaptureLevel(), autosaved);
  // Commit returning true means that the restored pieces were still an open edit, so the player
  // can undo the restore.
  EXPECT_TRUE(next.document.Commit()) << "restoring is a step of its own";

  ASSERT_EQ(next.document.Save("kept"), std::nullopt);
  EXPECT_FALSE(next.document.HasAutosave()) << "saved work needs no autosave";
}

TEST(LevelDocument, AnEmptiedLevelLeavesNoAutosave) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  PieceId crate = f.document.Place(f.Template("Crate"), {1, 1});
  f.document.Commit();
  // 90 frames of 1/60 s make 1.5 s, past the delay of about a second, so an autosave has to be
  // there. It is the precondition for seeing it go away after the delete.
  for (int i = 0; i < 90; ++i) {
    f.Frame();
    f.document.AutosaveIfDue();
  }
  ASSERT_TRUE(f.document.HasAutosave());
  f.document.Delete(crate);
  f.document.Commit();
  // Waits the same 1.5 s again, because the removal may come with the next due autosave and not at
  // the Commit.
  for (int i = 0; i < 90; ++i) {
    f.Frame();
    f.document.AutosaveIfDue();
  }
  EXPECT_FALSE(f.document.HasAutosave());
}

// A level of two switches, a gate over them and a light on the gate.
struct Wired {
  // Members are initialised in the order they are declared, so the pieces enter the level as a, b,
  // gate, light, and tests can count on their indexes. The checks are EXPECT because ASSERT
  // returns a value-less return, which a constructor does not allow. Nothing is committed here:
  // the caller decides which step the wiring belongs to.
  explicit Wired(DocumentFixture& f)
      : a(f.document.Place(f.Template("Switch"), {0, 0})),
        b(f.document.Place(f.Template("Switch"), {2, 0})),
        gate(f.document.Place(f.Template("Gate"), {4, 0})),
        light(f.document.Place(f.Template("Light"), {6, 0})) {
    // The arguments are target, input and source: input 0 of the gate listens to the first switch.
    // An empty optional means the link was made, otherwise it holds the message for the player.
    EXPECT_EQ(f.document.Link(gate, 0, a), std::nullopt);
    EXPECT_EQ(f.document.Link(gate, 1, b), std::nullopt);
    EXPECT_EQ(f.document.Link(light, 0, gate), std::nullopt);
  }
  PieceId a, b, gate, light;
};

TEST(LevelDocument, LinksJoinWhatTheirEndsAllowAndTakeTheInputsPlace) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  Wired w(f);
  PieceId crate = f.document.Place(f.Template("Crate"), {8, 0});
  // Each row breaks a rule of its own: a target without inputs, an input past the last, a source
  // without a signal, a piece feeding itself, a light as source, and an id no piece has.
  struct Refusal {
    PieceId target;
    uint32_t input;
    PieceId source;
    const char* says;
  } refusals[] = {
      {crate, 0, w.a, "The Crate takes no link."},
      {w.light, 1, w.a, "The Light has 1 input."},
      {w.light, 0, crate, "The Crate gives no signal."},
      {w.gate, 0, w.gate, "A piece cannot feed itself."},
      {w.gate, 0, w.light, "The Light gives no signal."},
      {w.light, 0, PieceId{999}, "Pick a piece to link."},
  };
  const std::vector<PieceLink> wired = f.document.links();
  for (const Refusal& r : refusals) {
    EXPECT_EQ(f.document.Link(r.target, r.input, r.source), r.says);
  }
  EXPECT_EQ(f.document.links(), wired) << "a refused link changes nothing";
  ASSERT_TRUE(f.document.Commit());

  // A new source for an input takes the place of the old one.
  EXPECT_EQ(f.document.Link(w.light, 0, w.b), std::nullopt);
  EXPECT_EQ(f.document.SourceOf(w.light, 0), w.b);
  // Still three links: the new one replaced gate -> light and was not added beside it.
  EXPECT_EQ(f.document.links().size(), 3u);
  ASSERT_TRUE(f.document.Commit());
  EXPECT_TRUE(f.document.Unlink(w.light, 0));
  // The second call finds the input already free and says so by returning false.
  EXPECT_FALSE(f.document.Unlink(w.light, 0));
  EXPECT_EQ(f.document.SourceOf(w.light, 0), PieceId::kNone);
  ASSERT_TRUE(f.document.Commit());
  // Three steps lie behind: the wiring, the new source and the unlinking. The first Undo returns
  // to the new source, the second to the wiring, and two Redos lead back to the unlinked light.
  ASSERT_TRUE(f.document.Undo());
  EXPECT_EQ(f.document.SourceOf(w.light, 0), w.b) << "undo brings the link back";
  ASSERT_TRUE(f.document.Undo());
  EXPECT_EQ(f.document.links(), wired);
  f.Frame();
  ASSERT_TRUE(f.document.Redo());
  ASSERT_TRUE(f.document.Redo());
  EXPECT_EQ(f.document.SourceOf(w.light, 0), PieceId::kNone);
  EXPECT_EQ(f.document.SourceOf(w.gate, 1), w.b);
}

TEST(LevelDocument, LinksFollowDuplicatesAndGoWithADeletedPiece) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  Wired w(f);
  ASSERT_TRUE(f.document.Commit());
  const std::vector<PieceLink> wired = f.document.links();

  // The gate and one switch copied: the copied gate takes the copied switch, and the other
  // switch from outside as before; the light keeps the original gate.
  std::vector<PieceId> copies = f.document.Duplicate({w.gate, w.b});
  ASSERT_EQ(copies.size(), 2u);
  const PieceId gate = copies[0];
  const PieceId b = copies[1];
  EXPECT_EQ(f.document.SourceOf(gate, 0), w.a);
  EXPECT_EQ(f.document.SourceOf(gate, 1), b);
  EXPECT_EQ(f.document.SourceOf(w.light, 0), w.gate);
  // The three links of the wiring and the two inputs of the copied gate make five.
  EXPECT_EQ(f.document.links().size(), 5u);
  ASSERT_TRUE(f.document.Commit());

  f.document.Delete(w.gate);
  EXPECT_EQ(f.document.SourceOf(w.light, 0), PieceId::kNone) << "its links go with it";
  // The original gate had two links coming in and one going out, so 5 - 3 = 2 remain, both on the
  // copied gate.
  EXPECT_EQ(f.document.links().size(), 2u);
  EXPECT_EQ(f.document.SourceOf(gate, 1), b);
  ASSERT_TRUE(f.document.Commit());
  ASSERT_EQ(f.document.Restore(), w.gate);
  EXPECT_EQ(f.document.links().size(), 2u) << "a restored piece comes back unlinked";
  ASSERT_TRUE(f.document.Commit());
  f.Frame();
  // The steps are the wiring, the duplicating, the delete and the restore. Two Undos take back the
  // restore and the delete, which returns the links too, and a third removes the copies.
  ASSERT_TRUE(f.document.Undo());
  ASSERT_TRUE(f.document.Undo());
  EXPECT_EQ(f.document.SourceOf(w.light, 0), w.gate) << "undoing the delete brings them";
  ASSERT_TRUE(f.document.Undo());
  EXPECT_EQ(f.document.links(), wired);
}

TEST(LevelDocument, LinksSaveByIndexAndALinkToAMissingPieceFailsAlone) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  // Placed first so that the wired pieces start at index 1. Were link indexes counted from
  // anything but the whole list of pieces, the numbers below would not match.
  f.document.Place(f.Template("Crate"), {-2, 0});
  Wired w(f);
  ASSERT_EQ(f.document.Save("wired"), std::nullopt);
  const Level saved = f.document.CaptureLevel();
  // Each entry is target, input, source by index in levelObjects: crate 0, switches 1 and 2, gate
  // 3, light 4. So {4, 0, 3} is the light listening to the gate.
  EXPECT_EQ(saved.links, (std::vector<vendle::LevelLink>{{3, 0, 1}, {3, 1, 2}, {4, 0, 3}}));
  EXPECT_NE(f.Saved("wired.json").find(R"("links":[{"target":3,"input":0,"source":1})"),
            std::string::npos);

  LevelDocument other(f.world);
  ASSERT_EQ(other.Load("wired.json"), std::nullopt);
  EXPECT_EQ(other.CaptureLevel(), saved);
  EXPECT_TRUE(other.linkFailures().empty());
  std::vector<PieceId> pieces = other.pieces();
  // The loaded document gives its pieces ids of its own, so the link is looked up through the
  // index in the list and not through the ids in w.
  EXPECT_EQ(other.SourceOf(pieces[4], 0), pieces[3]);

  // A file whose second link names a piece it does not have, and whose third joins a crate.
  Level damaged = saved;
  // The first and last links are sound, so the test also sees that loading goes on past the two
  // bad ones. The level has indexes 0 to 4, so 17 names nothing, and index 0 is the crate.
  damaged.links = {{3, 0, 1}, {3, 1, 17}, {0, 0, 1}, {4, 0, 3}};
  std::string error;
  ASSERT_TRUE(vendle::WriteLevelFile(vendle::LevelsFolder(f.world) / "damaged.json", damaged,
                                     error));
  ASSERT_EQ(other.Load("damaged.json"), std::nullopt) << "the rest of the level loads";
  EXPECT_EQ(other.pieceCount(), 5u);
  // Messages number the links from 1, so the entries at positions 1 and 2 of the array are called
  // Link 2 and Link 3.
  EXPECT_EQ(other.linkFailures(),
            (std::vector<std::string>{"Link 2 left out: the level has no piece at index 17.",
                                      "Link 3 left out: The Crate takes no link."}));
  EXPECT_TRUE(f.world.log().Contains(engine::LogLevel::kError, "no piece at index 17"));
  EXPECT_EQ(other.CaptureLevel().links, (std::vector<vendle::LevelLink>{{3, 0, 1}, {4, 0, 3}}));
}

TEST(LevelDocument, AFileWithoutLinksIsTheSameBytesAfterALoadAndASave) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  // The numbers are picked to be awkward: 0.1f + 0.2f and 1.0f / 3 have no short exact decimal,
  // and 359.99997f lies just under a full turn. Limiting a coordinate, wrapping an angle or
  // passing through the transform may not shift one of them by even the last bit.
  Level plain{{{"Crate", {0.1f, -1234.5678f}, {0.1f + 0.2f, 2}, 359.99997f, true, {0.3f, 1.0f / 3, 0.7f, 1}},
               {"Platform", {15.000002f, 3}, {-2, 0.5f}, 15.000002f, false, {0, 1, 0, 0.5f}},
               {"Switch", {}, {1, 1}, 0, false, {1, 1, 1, 1}}}};
  const std::filesystem::path file = vendle::LevelsFolder(f.world) / "plain.json";
  std::string error;
  ASSERT_TRUE(vendle::WriteLevelFile(file, plain, error)) << error;
  const std::string before = f.Saved("plain.json");
  ASSERT_EQ(f.document.Load("plain.json"), std::nullopt);
  ASSERT_EQ(f.document.Save("plain"), std::nullopt);
  EXPECT_EQ(f.Saved("plain.json"), before);
  // A level without links leaves the key out entirely and does not write an empty list.
  EXPECT_EQ(before.find("links"), std::string::npos);
}

TEST(LevelDocument, UnsavedIsWhatDiffersFromTheLastFile) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  EXPECT_FALSE(f.document.unsaved()) << "an empty new level";
  PieceId crate = f.document.Place(f.Template("Crate"), {0, 0});
  EXPECT_TRUE(f.document.unsaved());
  ASSERT_EQ(f.document.Save("mine"), std::nullopt);
  EXPECT_FALSE(f.document.unsaved());
  f.document.SetPosition(crate, {1, 0});
  EXPECT_TRUE(f.document.unsaved());
  // unsaved() compares the content with the last file and is no flag set by edits, so moving the
  // crate back makes the level saved again without a save.
  f.document.SetPosition(crate, {0, 0});
  EXPECT_FALSE(f.document.unsaved()) << "back as it was saved";
  f.document.Place(f.Template("Platform"), {0, -3});
  // Load replaces the level without asking, although the platform was never saved. Asking first is
  // left to the editor that calls it.
  ASSERT_EQ(f.document.Load("mine.json"), std::nullopt);
  EXPECT_FALSE(f.document.unsaved());
}

TEST(LevelDocument, AFailedFirstSaveSaysNothingWasSaved) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  f.document.Place(f.Template("Crate"), {0, 0});
  // The folder is made by hand because nothing has been saved yet, and the blocked path has to lie
  // in an existing folder.
  std::filesystem::create_directories(vendle::LevelsFolder(f.world));
  testing_support::UnwritableFile blocked(vendle::LevelsFolder(f.world) / "first.json");
  std::optional<std::string> failed = f.document.Save("first");
  ASSERT_TRUE(failed);
  EXPECT_NE(failed->find("nothing was saved"), std::string::npos) << *failed;
  // No file of this name existed before, so the message must not comfort the player with one that
  // was kept.
  EXPECT_EQ(failed->find("earlier file"), std::string::npos) << *failed;
  EXPECT_TRUE(f.document.unsaved());
}

TEST(LevelDocument, SaveRefusingABadNameKeepsTheOldFile) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  f.document.Place(f.Template("Crate"), {0, 0});
  ASSERT_EQ(f.document.Save("keep"), std::nullopt);
  const std::string before = f.Saved("keep.json");
  f.document.Place(f.Template("Platform"), {2, 0});
  // Names that climb out of the folder, hold a separator of either kind, begin with a dot, hold
  // two dots in a row or contain a control character.
  for (const char* name : {"", "../keep", "a/b", "back\\slash", ".hidden", "x..y", "tab\there"}) {
    std::optional<std::string> refused = f.document.Save(name);
    ASSERT_TRUE(refused) << name;
    EXPECT_NE(refused->find("Nothing was saved"), std::string::npos) << *refused;
  }
  {
    // The block ends the life of this object before the file is read back below.
    testing_support::UnwritableFile blocked(vendle::LevelsFolder(f.world) / "keep.json");
    std::optional<std::string> failed = f.document.Save("keep");
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("earlier file is kept"), std::string::npos) << *failed;
  }
  EXPECT_EQ(f.Saved("keep.json"), before);
  EXPECT_EQ(vendle::ListSavedLevels(vendle::LevelsFolder(f.world)).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "keep.json"))
      << "nothing outside the folder";
  // Neither the refused names nor the failed write changed which file the document belongs to.
  EXPECT_EQ(f.document.fileName(), "keep.json");
}

// A file naming a template the game does not have (here with a name of 100,000 characters)
// is refused before anything changes: the level open stays, so the autosave never stores a
// half-built one, and the message and the log name the file and a shortened template.
TEST(LevelDocument, ALevelWithAMissingTemplateIsRefusedWhole) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  f.document.Place(f.Template("Platform"), {0, -3});
  ASSERT_TRUE(f.document.Commit());
  const Level open = f.document.CaptureLevel();
  const std::string gone = "Gone" + std::string(100000, 'x');
  Level broken;
  // The missing template comes second, after a crate that exists. A load that built pieces while
  // it read would leave that crate behind, and the comparison with open would show it.
  broken.levelObjects = {{"Crate", {-2, 1}, {1, 1}, 0, true, {1, 1, 1, 1}},
                         {gone, {0, 1}, {1, 1}, 0, true, {1, 1, 1, 1}},
                         {"Crate", {2, 1}, {1, 1}, 0, true, {1, 1, 1, 1}}};
  std::string error;
  ASSERT_TRUE(vendle::WriteLevelFile(vendle::LevelsFolder(f.world) / "broken.json", broken, error))
      << error;

  // Empties the log so that the length check below looks at the lines of this Load alone.
  f.world.log().Clear();
  std::optional<std::string> refused = f.document.Load("broken.json");
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("broken.json"), std::string::npos) << *refused;
  // Looks for the opening quote and the first letters only, since the name is expected cut; the
  // size limits show that the rest did not slip through.
  EXPECT_NE(refused->find("\"Gonexxx"), std::string::npos) << *refused;
  EXPECT_LT(refused->size(), 200u);
  for (const engine::LogLine& line : f.world.log().lines()) EXPECT_LT(line.text.size(), 300u);
  EXPECT_EQ(f.document.CaptureLevel(), open) << "the level open stays";
  EXPECT_EQ(f.document.fileName(), "");
  // The Commit before the failed Load still has its autosave due, and 1.5 s of frames let it be
  // written after the refusal.
  for (int i = 0; i < 90; ++i) {
    f.Frame();
    f.document.AutosaveIfDue();
  }
  std::optional<Level> autosaved = vendle::ReadLevelFile(f.document.AutosaveFile(), error);
  ASSERT_TRUE(autosaved) << error;
  EXPECT_EQ(*autosaved, open) << "the autosave keeps the level open, not half of the file";

  // Puts the broken level where the autosave lies: restoring has to check templates just as Load
  // does and leave the open level alone.
  ASSERT_TRUE(vendle::WriteLevelFile(f.document.AutosaveFile(), broken, error)) << error;
  EXPECT_FALSE(f.document.RestoreAutosave());
  EXPECT_EQ(f.document.CaptureLevel(), open);
}

// A file of 20,000 crates at scale 100 in one spot is refused as it is read, in a moment and
// without the gigabytes physics would take to pair them: the message names the file and why,
// and the level open stays.
TEST(LevelDocument, ALevelOfCratesPiledInOneSpotIsRefused) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  f.document.Place(f.Template("Platform"), {0, -3});
  ASSERT_TRUE(f.document.Commit());
  const Level open = f.document.CaptureLevel();
  Level piled;
  // The file is filled to kMaxLevelObjects and not past it, so the refusal has to come from the
  // piling, as the message check confirms, and not from the count.
  piled.levelObjects.assign(vendle::kMaxLevelObjects, {"Crate", {0, 5}, {100, 100}, 0, true});
  std::string error;
  // Writing such a level succeeds; the refusal belongs to reading.
  ASSERT_TRUE(vendle::WriteLevelFile(vendle::LevelsFolder(f.world) / "piled.json", piled, error))
      << error;

  std::optional<std::string> refused = f.document.Load("piled.json");
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("piled.json"), std::string::npos) << *refused;
  EXPECT_NE(refused->find("piled on one another"), std::string::npos) << *refused;
  EXPECT_EQ(f.document.CaptureLevel(), open) << "the level open stays";
}

// A parse error quotes what it read: a broken text of a megabyte is cut in the message.
TEST(LevelDocument, AParseErrorMessageStaysShort) {
  testing_support::TempFolder folder;
  DocumentFixture f(folder);
  std::filesystem::create_directories(vendle::LevelsFolder(f.world));
  // 1 << 20 is 1,048,576 letters, inside a string and a list that are both left open.
  std::string text = "{\"levelObjects\": [\"" + std::string(1 << 20, 'a');  // never closed
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // Load opens the file.
  std::ofstream(vendle::LevelsFolder(f.world) / "bad.json") << text;
  std::optional<std::string> refused = f.document.Load("bad.json");
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("bad.json"), std::string::npos) << *refused;
  EXPECT_LT(refused->size(), 400u) << *refused;
}

}  // namespace
