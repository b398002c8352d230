#include <string>

#include "content/scenes/scenes.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "game/levels/editor_overlay.h"
#include "game/levels/level_editor.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using vendle::LevelEditor;
namespace ui = engine::ui;

constexpr const char* kPaletteEntry = "Editor/Palette Entry";
constexpr Color kBackground = Color::Bytes(34, 40, 52);
constexpr Color kPanel = Color::Bytes(22, 26, 36, 230);
constexpr Color kDialog = Color::Bytes(28, 33, 46, 245);
constexpr Color kTitle = Color::Bytes(255, 216, 102);
constexpr Color kMuted = Color::Bytes(170, 180, 200);
constexpr Color kWarning = Color::Bytes(255, 140, 120);
constexpr float kSideWidth = 230;
constexpr float kSideHeight = 590;
constexpr float kRow = 36;

constexpr const char* kKeyHelp =
    "Q select  drag move  wheel turn  Shift snap  D delete  Z restore  E place  "
    "right drag pan, +wheel zoom  P physics  F1 save  F2 load  Shift+F2 exit  "
    "Ctrl+Z/Y undo/redo  Ctrl+D copy  G grid  H help";

// One palette entry: a button whose caption the editor sets to the template's name.
void PaletteEntry(GameObject& root) {
  auto& box = root.AddComponent<engine::RectTransform>();
  box.sizeDelta = {0, 34};
  auto& button = root.AddComponent<engine::Button>();
  auto& select = root.AddComponent<vendle::ButtonSelectPrefab>();
  button.onClick.Add(select, &vendle::ButtonSelectPrefab::Select);
  engine::Text& caption =
      ui::CreateText(root.transform(), "Text", "", {}, 18, engine::TextAlign::kCenter);
  caption.rectTransform()->Stretch();
  caption.color = Color::Bytes(20, 24, 32);
  caption.wrap = false;
}

engine::Text& Label(Transform& parent, const char* text, ui::Box box, float size = 18) {
  engine::Text& label = ui::CreateText(parent, text, text, box, size);
  label.color = kMuted;
  return label;
}

engine::Text& Title(Transform& parent, const char* text, float width) {
  engine::Text& title = ui::CreateText(parent, "Title", text, {{0.5f, 1}, {0, -12}, {width, 32}},
                                       24, engine::TextAlign::kCenter);
  title.color = kTitle;
  return title;
}

// A labelled number field of the inspector at row `row`, bound to the editor's action.
engine::InputField& Field(Transform& panel, LevelEditor& editor, const char* label, int row,
                          void (LevelEditor::*action)()) {
  float y = -56 - row * kRow;
  Label(panel, label, {{0, 1}, {12, y}, {100, 30}}, 17);
  engine::InputField& field = ui::CreateInputField(panel, label, "", {{1, 1}, {-12, y}, {120, 30}});
  field.fontSize = 15;
  field.onEndEdit.Add(editor, action);
  return field;
}

engine::Slider& ColourSlider(Transform& panel, LevelEditor& editor, const char* label, int row) {
  float y = -56 - row * kRow;
  Label(panel, label, {{0, 1}, {12, y}, {100, 26}}, 17);
  engine::Slider& slider = ui::CreateSlider(panel, label, {{1, 1}, {-14, y - 4}, {110, 22}});
  slider.onValueChanged.Add(editor, &LevelEditor::SetColor);
  return slider;
}

void BuildPalette(Transform& canvas, LevelEditor& editor) {
  engine::Panel& panel =
      ui::CreatePanel(canvas, "Palette", {{0, 0.5f}, {10, 4}, {kSideWidth, kSideHeight}}, kPanel);
  panel.cornerRadius = 10;
  Title(panel.transform(), "Pieces", kSideWidth);
  engine::ScrollList& list =
      ui::CreateScrollList(panel.transform(), "Prefab Selector",
                           {{0.5f, 0}, {0, 10}, {kSideWidth - 20, kSideHeight - 64}});
  list.spacing = 6;
  editor.prefabSelector = &list.transform();
}

void BuildInspector(Transform& canvas, LevelEditor& editor) {
  engine::Panel& panel = ui::CreatePanel(
      canvas, "Inspector", {{1, 0.5f}, {-10, 4}, {kSideWidth + 20, kSideHeight}}, kPanel);
  panel.cornerRadius = 10;
  Transform& at = panel.transform();
  Title(at, "Inspector", kSideWidth + 20);
  editor.posX = &Field(at, editor, "Position X", 0, &LevelEditor::TransformInspectorSetPosX);
  editor.posY = &Field(at, editor, "Position Y", 1, &LevelEditor::TransformInspectorSetPosY);
  editor.scaleX = &Field(at, editor, "Scale X", 2, &LevelEditor::TransformInspectorSetScaleX);
  editor.scaleY = &Field(at, editor, "Scale Y", 3, &LevelEditor::TransformInspectorSetScaleY);
  editor.rot = &Field(at, editor, "Rotation", 4, &LevelEditor::TransformInspectorSetRotation);
  engine::Toggle& dynamic =
      ui::CreateToggle(at, "Dynamic", "Dynamic body", {{0, 1}, {14, -56 - 5 * kRow}, {200, 28}});
  dynamic.onValueChanged.Add(editor, &LevelEditor::SetRigidbodyType);
  if (engine::Text* caption = ui::CaptionOf(dynamic.gameObject())) caption->fontSize = 18;
  editor.physicsToggle = &dynamic;
  editor.physDensity = &Field(at, editor, "Density", 6, &LevelEditor::SetPhysMaterial);
  editor.physFriction = &Field(at, editor, "Friction", 7, &LevelEditor::SetPhysMaterial);
  editor.physBounciness = &Field(at, editor, "Bounciness", 8, &LevelEditor::SetPhysMaterial);
  editor.colorH = &ColourSlider(at, editor, "Hue", 9);
  editor.colorS = &ColourSlider(at, editor, "Saturation", 10);
  editor.colorV = &ColourSlider(at, editor, "Value", 11);
  editor.colorA = &ColourSlider(at, editor, "Alpha", 12);
  editor.colorH->fillColor = Color::Bytes(230, 120, 90);
}

// A centred dialog panel with a title, hidden until the editor opens it.
Transform& Dialog(Transform& canvas, const char* name, const char* title, Vec2 size) {
  engine::Panel& panel = ui::CreatePanel(canvas, name, {{0.5f, 0.5f}, {}, size}, kDialog);
  panel.cornerRadius = 12;
  Title(panel.transform(), title, size.x);
  return panel.transform();
}

engine::Button& DialogButton(Transform& dialog, const char* label, float x, LevelEditor& editor,
                             void (LevelEditor::*action)()) {
  engine::Button& button = ui::CreateButton(dialog, label, label, {{0.5f, 0}, {x, 18}, {130, 42}});
  button.onClick.Add(editor, action);
  return button;
}

engine::Text& Message(Transform& dialog, float y, float width) {
  engine::Text& message = ui::CreateText(dialog, "Message", "", {{0.5f, 0}, {0, y}, {width, 44}},
                                         17, engine::TextAlign::kCenter);
  message.color = kWarning;
  return message;
}

void BuildSaveDialog(Transform& canvas, LevelEditor& editor) {
  Transform& dialog = Dialog(canvas, "Save Level Menu", "Save level", {480, 240});
  editor.levelName =
      &ui::CreateInputField(dialog, "Level Name", "Level name", {{0.5f, 1}, {0, -62}, {420, 44}});
  editor.levelName->characterLimit = 64;
  editor.saveMessage = &Message(dialog, 70, 440);
  editor.saveLevelBtn = &DialogButton(dialog, "Save", -75, editor, &LevelEditor::SaveLevel);
  DialogButton(dialog, "Cancel", 75, editor, &LevelEditor::CloseSaveLevelMenu);
  editor.saveLevelMenu = &dialog.gameObject();
}

void BuildLoadDialog(Transform& canvas, LevelEditor& editor) {
  Transform& dialog = Dialog(canvas, "Load Level Menu", "Load level", {520, 520});
  Label(dialog, "Saved levels, newest first", {{0.5f, 1}, {0, -50}, {460, 24}}, 16);
  engine::ScrollList& list =
      ui::CreateScrollList(dialog, "Saved Levels", {{0.5f, 1}, {0, -78}, {460, 240}});
  list.spacing = 4;
  editor.savedLevelList = &list.transform();
  editor.loadLevelName = &ui::CreateInputField(
      dialog, "Load Level Name", "File name, e.g. my_level.json", {{0.5f, 0}, {0, 128}, {460, 44}});
  editor.loadMessage = &Message(dialog, 74, 480);
  editor.loadLevelBtn = &DialogButton(dialog, "Load", -145, editor, &LevelEditor::LoadLevel);
  editor.deleteLevelBtn =
      &DialogButton(dialog, "Delete", 0, editor, &LevelEditor::DeleteSavedLevel);
  editor.deleteLevelBtn->normalColor = Color::Bytes(240, 170, 160);
  DialogButton(dialog, "Cancel", 145, editor, &LevelEditor::CloseLoadLevelMenu);
  editor.loadLevelMenu = &dialog.gameObject();
}

void BuildRestoreOffer(Transform& canvas, LevelEditor& editor) {
  Transform& dialog = Dialog(canvas, "Restore Offer", "Restore your last level?", {560, 200});
  engine::Text& text = ui::CreateText(
      dialog, "Explanation", "The editor kept the level you were building when it last closed.",
      {{0.5f, 1}, {0, -60}, {500, 56}}, 18, engine::TextAlign::kCenter);
  text.color = kMuted;
  DialogButton(dialog, "Restore", -75, editor, &LevelEditor::RestoreAutosave);
  DialogButton(dialog, "Discard", 75, editor, &LevelEditor::DiscardAutosave);
  editor.restoreOffer = &dialog.gameObject();
}

void BuildBars(Transform& canvas, LevelEditor& editor) {
  engine::Panel& top = ui::CreatePanel(canvas, "Key Help", {{0.5f, 1}, {}, {1280, 28}}, kPanel);
  engine::Text& help =
      ui::CreateText(top.transform(), "Text", kKeyHelp, {{0.5f, 0.5f}, {}, {1274, 24}}, 13,
                     engine::TextAlign::kCenter);
  help.color = kMuted;
  help.wrap = false;
  editor.keyHelp = &top.gameObject();
  engine::Panel& bottom = ui::CreatePanel(canvas, "Status", {{0.5f, 0}, {}, {1280, 30}}, kPanel);
  editor.statusLine =
      &ui::CreateText(bottom.transform(), "Text", "", {{0, 0.5f}, {14, 0}, {1240, 26}}, 17);
  editor.statusLine->wrap = false;
}

// The marker on the selected object: a ring in screen space that lets the pointer through.
void BuildPivot(Transform& canvas, LevelEditor& editor) {
  engine::Panel& ring =
      ui::CreatePanel(canvas, "Pivot", {{0, 0}, {}, {16, 16}}, Color::Bytes(255, 216, 102, 200));
  ring.cornerRadius = 8;
  ring.raycastTarget = false;
  ring.rectTransform()->pivot = {0.5f, 0.5f};
  engine::Panel& hole =
      ui::CreatePanel(ring.transform(), "Hole", {{0.5f, 0.5f}, {}, {8, 8}}, kBackground);
  hole.cornerRadius = 4;
  hole.raycastTarget = false;
  editor.pivot = &ring.gameObject();
}

}  // namespace

void RegisterLevelEditorParts(engine::Resources& resources) {
  resources.Register(kPaletteEntry, PaletteEntry);
}

void BuildLevelEditor(engine::World& world) {
  GameObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform().SetPosition({0, 0, -10});
  auto& view = camera.AddComponent<engine::Camera>();
  view.backgroundColor = kBackground;
  view.orthographicSize = 8;

  GameObject& level = world.CreateObject("Level");
  GameObject& editorObject = world.CreateObject("Level Editor");
  auto& editor = editorObject.AddComponent<LevelEditor>();
  editor.mainCamera = &view;
  editor.level = &level.transform();
  editor.buttonPrefab = world.resources().Load(kPaletteEntry);
  editorObject.AddComponent<vendle::EditorGrid>().sortingOrder = -1000;
  editorObject.AddComponent<vendle::SelectionOutline>().sortingOrder = 1000;

  Transform& canvas = ui::CreateCanvas(world, "Canvas").transform();
  BuildPivot(canvas, editor);
  BuildPalette(canvas, editor);
  BuildInspector(canvas, editor);
  BuildBars(canvas, editor);
  BuildSaveDialog(canvas, editor);
  BuildLoadDialog(canvas, editor);
  BuildRestoreOffer(canvas, editor);
}

}  // namespace content
