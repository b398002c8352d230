#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "content/content.h"
#include "engine/core/data_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_system.h"
#include "game/levels/level_editor.h"
#include "game/levels/level_editor_view.h"
#include "game/levels/level_files.h"
#include "tests/support/temp_folder.h"

namespace testing_support {

/// The editor scene (its controller `editor` and its widgets `view`) in a headless 1280x720 World
/// with its own data folder, driven through the engine's input as a player would: the mouse at
/// world points, key presses, clicks and typing into the dialogs and the inspector.
struct EditorFixture {
  static constexpr float kFrame = 1.0f / 60;

  TempFolder folder;
  engine::World world;
  engine::Input& input;
  vendle::LevelEditor* editor = nullptr;
  vendle::LevelEditorView* view = nullptr;

  EditorFixture() : world(Settings(folder)), input(world.Get<engine::Input>()) {
    world.Get<engine::UISystem>();
    content::Install(world);
  }

  static engine::WorldSettings Settings(const TempFolder& folder) {
    engine::WorldSettings settings;
    settings.dataFolder = folder.path();
    settings.echoLog = false;
    return settings;
  }

  /// Opens the editor scene (templates registered before this show in the palette).
  void Open() {
    world.scenes().LoadScene("Level Editor");
    Frame();
    editor = vendle::LevelEditor::Instance(world);
    view = world.FindObjectOfType<vendle::LevelEditorView>();
  }
  void Frame() { world.Tick(kFrame); }

  engine::Transform& level() { return *editor->document().root(); }
  engine::GameObject& Child(int index) { return level().GetChild(index)->gameObject(); }
  std::filesystem::path Levels() { return vendle::LevelsFolder(world); }

  engine::Vec2 ScreenOf(engine::Vec2 at) { return editor->mainCamera->WorldToScreenPoint(at); }
  void PointAt(engine::Vec2 at) {
    input.SetMousePosition(ScreenOf(at));
    Frame();
  }
  void Press(engine::Key key, std::initializer_list<engine::Key> held = {}) {
    for (engine::Key modifier : held) input.SetKey(modifier, true);
    input.SetKey(key, true);
    Frame();
    input.SetKey(key, false);
    for (engine::Key modifier : held) input.SetKey(modifier, false);
    Frame();
  }
  /// Places a template with E at a world point (set exactly, as the cursor's screen point
  /// reads back a hair off); returns the new object.
  engine::GameObject& Place(const std::string& name, engine::Vec2 at) {
    editor->selectedPrefab = world.resources().Load("Level Prefabs/" + name);
    PointAt(at);
    Press(engine::Key::kE);
    engine::GameObject& placed = Child(level().childCount() - 1);
    placed.transform().SetPosition(at);
    return placed;
  }
  void Select(engine::Vec2 at) {
    PointAt(at);
    Press(engine::Key::kQ);
  }
  void Drag(engine::Vec2 from, engine::Vec2 to) {
    PointAt(from);
    input.SetMouseButton(0, true);
    Frame();
    PointAt(to);
    input.SetMouseButton(0, false);
    Frame();
  }
  void Scroll(float amount) {
    input.AddScroll({0, amount});
    Frame();
  }
  void Click(const engine::Widget& widget) {
    engine::Vec2 at = widget.rectTransform()->screenRect().center();
    engine::Vec2 back = input.mousePosition();
    input.SetMousePosition(at);
    input.SetMouseButton(0, true);
    Frame();
    input.SetMouseButton(0, false);
    Frame();
    input.SetMousePosition(back);
    Frame();
  }
  /// Clicks the button named `name` somewhere inside `dialog`.
  void ClickIn(const engine::GameObject& dialog, std::string_view name) {
    for (engine::Button* button : dialog.GetComponentsInChildren<engine::Button>()) {
      if (button->gameObject().name == name) return Click(*button);
    }
    ADD_FAILURE() << "no button '" << name << "' in " << dialog.name;
  }
  /// Replaces a field's text as typed and ends the edit with Return (which submits a dialog).
  void Type(engine::InputField& field, const std::string& text) {
    Click(field);
    field.SetTextWithoutNotify("");
    input.AddText(text);
    Frame();
    Press(engine::Key::kReturn);
  }
  /// F1, the name, Return (which presses Save).
  void Save(const std::string& name) {
    Press(engine::Key::kF1);
    Type(*view->levelName, name);
  }
  /// F2, the file name, Return (which presses Load).
  void Load(const std::string& fileName) {
    Press(engine::Key::kF2);
    Type(*view->loadLevelName, fileName);
  }
  std::string SavedText(const std::string& fileName) {
    return testing_support::FileText(Levels() / fileName);
  }
};

}  // namespace testing_support
