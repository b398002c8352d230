#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/levels/level_editor.h"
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
  ControllerFixture() : world(Settings(folder)), scope(world), input(world.Get<engine::Input>()) {
    world.resources().Register("Level Prefabs/Crate", [](engine::GameObject& root) {
      root.AddComponent<engine::SpriteRenderer>();
      root.AddComponent<engine::BoxCollider2D>();
      root.AddComponent<engine::Rigidbody2D>();
    });
    engine::GameObject& lens = world.CreateObject("Camera");
    lens.transform().SetPosition({0, 0, -10});
    camera = &lens.AddComponent<engine::Camera>();
    camera->orthographicSize = 8;
    LevelEditor& added = world.CreateObject("Level Editor").AddComponent<LevelEditor>();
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

  void Frame() { world.Tick(1.0f / 60); }
  void PointAt(Vec2 at) {
    input.SetMousePosition(camera->WorldToScreenPoint(at));
    Frame();
  }
  void Press(Key key, std::initializer_list<Key> held = {}) {
    for (Key modifier : held) input.SetKey(modifier, true);
    input.SetKey(key, true);
    Frame();
    input.SetKey(key, false);
    for (Key modifier : held) input.SetKey(modifier, false);
    Frame();
  }
  Vec2 PositionOf(PieceId id) { return editor->document().Record(id)->position; }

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
  f.Press(Key::kD);
  EXPECT_EQ(document.pieces(), (std::vector<PieceId>{crate}));
  EXPECT_EQ(f.editor->selection(), PieceId::kNone);
  f.Press(Key::kZ);
  EXPECT_EQ(document.pieces(), (std::vector<PieceId>{crate, copy}));
  f.Press(Key::kZ, {Key::kLeftControl});
  f.Press(Key::kZ, {Key::kLeftControl});
  EXPECT_EQ(document.pieces(), (std::vector<PieceId>{crate, copy})) << "back to before the delete";
  f.Press(Key::kZ, {Key::kLeftControl});
  EXPECT_EQ(document.pieces(), (std::vector<PieceId>{crate}));

  f.Press(Key::kF1);
  EXPECT_EQ(f.editor->dialog(), EditorDialog::kSave);
  f.Press(Key::kE);
  EXPECT_EQ(document.pieces().size(), 1u) << "an open dialog holds the level still";
  EXPECT_EQ(f.editor->SaveLevel("mine"), std::nullopt);
  EXPECT_EQ(f.editor->dialog(), EditorDialog::kNone);
}

}  // namespace
