/*
 * Builds the level editor's screen: a camera, an object carrying the editor and its drawing
 * helpers, and a canvas with palette, inspector, bars and dialogs. The builders keep no state of
 * their own; they create widgets, store pointers to those the LevelEditorView has to read or
 * change, and bind events to its methods. Input therefore goes from a widget to the view, which
 * holds a pointer to the editor. The list rows are registered under names and loaded by those
 * names while the scene is built, so RegisterLevelEditorParts has to run before BuildLevelEditor.
 */
#include <string>

#include "content/scenes/scenes.h"
#include "content/ui/theme.h"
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
#include "game/levels/level_editor_view.h"
#include "game/session/level_selector.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using vendle::LevelEditor;
using vendle::LevelEditorView;
namespace ui = engine::ui;

// Used both to register the row and to load it, so the two sides cannot drift apart.
constexpr const char* kPaletteEntry = "Editor/Palette Entry";
constexpr const char* kSavedLevelEntry = "Editor/Saved Level Entry";
// The palette takes this width as it is; the inspector adds 60, which makes it 300 wide.
constexpr float kSideWidth = 240;
constexpr float kSideHeight = 590;
constexpr float kBarHeight = 32;
constexpr float kFieldHeight = 30;
constexpr float kFieldWidth = 140;
constexpr float kLabelWidth = 130;
constexpr float kDialogButtonWidth = 150;

// Text for the top bar only. It binds no keys, so a changed shortcut has to be changed here as
// well.
constexpr const char* kKeyHelp =
    "Q select (Ctrl+Q add)  drag move  wheel turn  Shift snap  D delete  Z restore  E place  "
    "L link  right drag pan, +wheel zoom  P physics  F1 save  F2 load  Esc leave  "
    "Ctrl+Z/Y undo/redo  Ctrl+D copy  Ctrl+P play  G grid  H help";

// A row of the palette or the saved-level list: a quiet button whose caption the view sets.
engine::Button& ListEntry(GameObject& root) {
  // Shared by both kinds of row. The caption starts empty, and what a click does is left to the
  // caller.
  auto& box = root.AddComponent<engine::RectTransform>();
  box.sizeDelta = {0, theme::kToolRowHeight};
  auto& button = root.AddComponent<engine::Button>();
  engine::Text& caption = ui::CreateText(root.transform(), "Text", "", {}, theme::kSmallSize,
                                         engine::TextAlign::kCenter);
  // The text was created with an empty box, so it is stretched over the button here. It has to
  // exist before the styling calls below, which are handed only the button.
  caption.rectTransform()->Stretch();
  caption.wrap = false;
  theme::StyleButton(button, true);
  theme::StyleCaption(button, theme::kText, theme::kSmallSize);
  return button;
}

// The click handler sits on the row's own object, so a row made from this entry carries its own
// ButtonSelectPrefab and needs no wiring to it from outside.
void PaletteEntry(GameObject& root) {
  engine::Button& button = ListEntry(root);
  auto& select = root.AddComponent<vendle::ButtonSelectPrefab>();
  button.onClick.Add(select, &vendle::ButtonSelectPrefab::Select);
}

// Unlike a palette entry, this row gets no click handler here; whoever fills the list has to
// attach one.
void SavedLevelEntry(GameObject& root) {
  ListEntry(root);
}

// The text doubles as the object's name, so renaming a label also renames its object in the scene.
engine::Text& Label(Transform& parent, const char* text, ui::Box box) {
  engine::Text& label = ui::CreateText(parent, text, text, box, theme::kSmallSize);
  label.color = theme::kMutedText;
  return label;
}

// Hangs from the middle of the panel's top edge, one kSpacing down. RowY and the palette's list
// both leave room for a title of this size, so a taller title means changing them too.
engine::Text& PanelTitle(Transform& parent, const char* text, float width) {
  return theme::Heading(parent, "Title", text,
                        {{0.5f, 1}, {0, -theme::kSpacing}, {width, theme::kHeadingSize + 8}});
}

// The y of the inspector's row `row`, under its title.
float RowY(int row) {
  // Offsets from the top edge run downwards as negative numbers. Row 0 lies kHeadingSize + 2 *
  // kSpacing below the edge, and row 3 a further three times kToolRowHeight down.
  return -(theme::kHeadingSize + 2 * theme::kSpacing) - row * theme::kToolRowHeight;
}

// A labelled number field of the inspector at row `row`, bound to the view's action.
engine::InputField& Field(Transform& panel, LevelEditorView& view, const char* label, int row,
                          void (LevelEditorView::*action)()) {
  // Label and field share this y but hang from opposite top corners. In the 300 wide inspector the
  // label's 130 and the field's 140 leave 30 for both margins and the gap between them, so
  // widening either soon makes them overlap.
  const float y = RowY(row);
  Label(panel, label, {{0, 1}, {theme::kSpacing, y}, {kLabelWidth, kFieldHeight}});
  engine::InputField& field =
      theme::Field(panel, label, "", {{1, 1}, {-theme::kSpacing, y}, {kFieldWidth, kFieldHeight}});
  field.fontSize = theme::kSmallSize;
  // The action takes no argument, so the view has to fetch the typed value through the pointer
  // that the caller stores from the returned reference.
  field.onEndEdit.Add(view, action);
  return field;
}

// The four sliders share one handler, SetColor, which is not told which slider moved. The track is
// 22 high in a row of 30, and the 4 taken off y is half of the 8 left over, which centres it
// beside its label.
engine::Slider& ColourSlider(Transform& panel, LevelEditorView& view, const char* label, int row) {
  const float y = RowY(row);
  Label(panel, label, {{0, 1}, {theme::kSpacing, y}, {kLabelWidth, kFieldHeight}});
  engine::Slider& slider =
      ui::CreateSlider(panel, label, {{1, 1}, {-theme::kSpacing, y - 4}, {kFieldWidth, 22}});
  slider.fillColor = theme::kButton;
  slider.onValueChanged.Add(view, &LevelEditorView::SetColor);
  return slider;
}

// The list stands one kSpacing above the panel's bottom edge and its height is what remains under
// the title: 590 less `top` less that spacing. Its upper edge thus lies `top` below the panel's
// edge, level with the inspector's row 0.
void BuildPalette(Transform& canvas, LevelEditorView& view) {
  engine::Panel& panel = theme::Panel(
      canvas, "Palette", {{0, 0.5f}, {theme::kSpacing * 0.5f, 0}, {kSideWidth, kSideHeight}});
  PanelTitle(panel.transform(), "Pieces", kSideWidth);
  const float top = theme::kHeadingSize + 2 * theme::kSpacing;
  engine::ScrollList& list =
      theme::List(panel.transform(), "Prefab Selector",
                  {{0.5f, 0},
                   {0, theme::kSpacing},
                   {kSideWidth - 2 * theme::kSpacing, kSideHeight - top - theme::kSpacing}});
  // The view gets just the container; no rows are created here. The row to fill it with is the
  // buttonPrefab that BuildLevelEditor sets.
  view.prefabSelector = &list.transform();
}

// Rows are numbered by hand from 0 to 13, so inserting a control means renumbering those beneath
// it and checking that the last one still fits into kSideHeight. The view's pointers are set as
// the widgets are made.
void BuildInspector(Transform& canvas, LevelEditorView& view) {
  engine::Panel& panel =
      theme::Panel(canvas, "Inspector",
                   {{1, 0.5f}, {-theme::kSpacing * 0.5f, 0}, {kSideWidth + 60, kSideHeight}});
  Transform& at = panel.transform();
  PanelTitle(at, "Inspector", kSideWidth + 60);
  view.posX = &Field(at, view, "Position X", 0, &LevelEditorView::TransformInspectorSetPosX);
  view.posY = &Field(at, view, "Position Y", 1, &LevelEditorView::TransformInspectorSetPosY);
  view.scaleX = &Field(at, view, "Scale X", 2, &LevelEditorView::TransformInspectorSetScaleX);
  view.scaleY = &Field(at, view, "Scale Y", 3, &LevelEditorView::TransformInspectorSetScaleY);
  view.rot = &Field(at, view, "Rotation", 4, &LevelEditorView::TransformInspectorSetRotation);
  engine::Toggle& dynamic = ui::CreateToggle(at, "Dynamic", "Dynamic body",
                                             {{0, 1}, {theme::kSpacing, RowY(5)}, {220, 28}});
  dynamic.onValueChanged.Add(view, &LevelEditorView::SetRigidbodyType);
  // CaptionOf returns a pointer that may be null, so the styling is skipped for a toggle without a
  // caption.
  if (engine::Text* caption = ui::CaptionOf(dynamic.gameObject())) {
    caption->fontSize = theme::kSmallSize;
    caption->color = theme::kText;
  }
  view.physicsToggle = &dynamic;
  // Density, friction and bounciness share one action: ending an edit in one of them calls
  // SetPhysMaterial for the three together.
  view.physDensity = &Field(at, view, "Density", 6, &LevelEditorView::SetPhysMaterial);
  view.physFriction = &Field(at, view, "Friction", 7, &LevelEditorView::SetPhysMaterial);
  view.physBounciness = &Field(at, view, "Bounciness", 8, &LevelEditorView::SetPhysMaterial);
  view.colorH = &ColourSlider(at, view, "Hue", 9);
  view.colorS = &ColourSlider(at, view, "Saturation", 10);
  view.colorV = &ColourSlider(at, view, "Value", 11);
  view.colorA = &ColourSlider(at, view, "Alpha", 12);
  // Sits in row 13 with one more kSpacing above it, which sets it apart from the sliders.
  engine::Button& link = theme::QuietButton(
      at, "Link", "Link input (L)",
      {{0.5f, 1}, {0, RowY(13) - theme::kSpacing}, {kSideWidth, theme::kToolRowHeight}});
  theme::StyleCaption(link, theme::kText, theme::kSmallSize);
  link.onClick.Add(view, &LevelEditorView::StartLink);
}

// A themed dialog with a heading, hidden until the editor opens it; returns its panel.
Transform& EditorDialog(Transform& canvas, const char* name, const char* heading, Vec2 size,
                        engine::Ref<GameObject>& shown) {
  // The dialog's panel lies inside a parent object, and `shown` receives that parent. Toggling the
  // parent takes panel and surroundings along, while content is added to the returned panel.
  engine::Panel& panel = theme::Dialog(canvas, name, size);
  PanelTitle(panel.transform(), heading, size.x - 2 * theme::kPadding);
  shown = &panel.transform().parent()->gameObject();
  return panel.transform();
}

// `x` is the distance from the middle of the bottom edge. Buttons are 150 wide, so a pair at -85
// and 85 has a gap of 170 - 150 = 20, and three at -170, 0 and 170 have the same gap.
ui::Box ButtonBox(float x) {
  return {{0.5f, 0}, {x, theme::kPadding}, {kDialogButtonWidth, theme::kButtonHeight}};
}

// For the action a dialog is there for. The label is also the object's name.
engine::Button& MainButton(Transform& dialog, const char* label, float x, LevelEditorView& view,
                           void (LevelEditorView::*action)()) {
  engine::Button& button = theme::Button(dialog, label, label, ButtonBox(x));
  button.onClick.Add(view, action);
  return button;
}

// The same as MainButton in the quiet style, for the other choices of a dialog.
engine::Button& SideButton(Transform& dialog, const char* label, float x, LevelEditorView& view,
                           void (LevelEditorView::*action)()) {
  engine::Button& button = theme::QuietButton(dialog, label, label, ButtonBox(x));
  button.onClick.Add(view, action);
  return button;
}

// Starts empty and is two lines of small text high, so a message that needs more lines outgrows
// the box. `y` counts upwards from the dialog's bottom edge.
engine::Text& Message(Transform& dialog, float y, float width) {
  engine::Text& message =
      ui::CreateText(dialog, "Message", "", {{0.5f, 0}, {0, y}, {width, 2 * theme::kSmallSize + 4}},
                     theme::kSmallSize, engine::TextAlign::kCenter);
  message.color = theme::kWarning;
  return message;
}

// Above the buttons along a dialog's bottom edge.
constexpr float kAboveButtons = theme::kPadding + theme::kButtonHeight + theme::kSpacing;

// The dialog's object, name field, message and Save button go to the view; Cancel needs no
// pointer, since the view never has to address it here.
void BuildSaveDialog(Transform& canvas, LevelEditorView& view) {
  Transform& dialog =
      EditorDialog(canvas, "Save Level Menu", "Save level", {560, 330}, view.saveLevelMenu);
  view.levelName = &theme::Field(dialog, "Level Name", "Level name",
                                 {{0.5f, 1}, {0, -96}, {480, theme::kButtonHeight}});
  view.levelName->characterLimit = 64;
  view.saveMessage = &Message(dialog, kAboveButtons, 500);
  view.saveLevelBtn = &MainButton(dialog, "Save", -85, view, &LevelEditorView::SaveLevel);
  // The button has to exist before the field can point to it, so this comes after MainButton.
  view.levelName->submitTarget = view.saveLevelBtn;
  SideButton(dialog, "Cancel", 85, view, &LevelEditorView::CloseSaveLevelMenu);
}

// Built from both ends: heading, label and list hang from the top, while buttons, message and name
// field stand on the bottom edge. The list ends 112 + 250 = 362 down, which leaves 258 of the 620
// for the lower group.
void BuildLoadDialog(Transform& canvas, LevelEditorView& view) {
  Transform& dialog =
      EditorDialog(canvas, "Load Level Menu", "Load level", {600, 620}, view.loadLevelMenu);
  Label(dialog, "Saved levels, newest first", {{0.5f, 1}, {0, -80}, {520, 28}}).alignment =
      engine::TextAlign::kCenter;
  engine::ScrollList& list =
      theme::List(dialog, "Saved Levels", {{0.5f, 1}, {0, -112}, {520, 250}});
  view.savedLevelList = &list.transform();
  // Finds the row by its registered name. The view keeps the result, as it needs it to make a row
  // for a saved level.
  view.savedLevelPrefab = dialog.world().resources().Load(kSavedLevelEntry);
  const float messageY = kAboveButtons;
  view.loadMessage = &Message(dialog, messageY, 540);
  // Stands above the message box, which is 2 * kSmallSize + 4 high, so the gap between them is
  // kSpacing - 4.
  view.loadLevelName = &theme::Field(dialog, "Load Level Name", "File name, e.g. my_level.json",
                                     {{0.5f, 0},
                                      {0, messageY + 2 * theme::kSmallSize + theme::kSpacing},
                                      {520, theme::kButtonHeight}});
  view.loadLevelBtn = &MainButton(dialog, "Load", -170, view, &LevelEditorView::LoadLevel);
  view.loadLevelName->submitTarget = view.loadLevelBtn;
  view.deleteLevelBtn = &SideButton(dialog, "Delete", 0, view, &LevelEditorView::DeleteSavedLevel);
  // Set after SideButton, because the quiet style has already given the button its normal colour
  // and would otherwise overwrite this one.
  view.deleteLevelBtn->normalColor = theme::kWarningPanel;
  SideButton(dialog, "Cancel", 170, view, &LevelEditorView::CloseLoadLevelMenu);
}

void BuildRestoreOffer(Transform& canvas, LevelEditorView& view) {
  Transform& dialog = EditorDialog(canvas, "Restore Offer", "Restore your last level?", {640, 300},
                                   view.restoreOffer);
  theme::Body(dialog, "Explanation",
              "The editor kept the level you were building when it last closed.",
              {{0.5f, 1}, {0, -90}, {560, 2 * theme::kBodySize + 8}})
      .color = theme::kMutedText;
  MainButton(dialog, "Restore", -85, view, &LevelEditorView::RestoreAutosave);
  SideButton(dialog, "Discard", 85, view, &LevelEditorView::DiscardAutosave);
}

void BuildLeaveDialog(Transform& canvas, LevelEditorView& view) {
  Transform& dialog =
      EditorDialog(canvas, "Leave Dialog", "Leave the editor?", {560, 260}, view.leaveDialog);
  // Left empty here; the view holds the pointer and supplies the wording.
  view.leaveMessage = &theme::Body(dialog, "Explanation", "",
                                   {{0.5f, 1}, {0, -90}, {500, 2 * theme::kBodySize + 8}});
  view.leaveMessage->color = theme::kMutedText;
  MainButton(dialog, "Leave", -85, view, &LevelEditorView::LeaveEditor);
  SideButton(dialog, "Stay", 85, view, &LevelEditorView::StayInEditor);
}

// Help runs along the top edge and status along the bottom one, both 1280 wide.
void BuildBars(Transform& canvas, LevelEditorView& view) {
  engine::Panel& top =
      ui::CreatePanel(canvas, "Key Help", {{0.5f, 1}, {}, {1280, kBarHeight}}, theme::kPanel);
  engine::Text& help =
      ui::CreateText(top.transform(), "Text", kKeyHelp, {{0.5f, 0.5f}, {}, {1270, kBarHeight}},
                     theme::kFineSize, engine::TextAlign::kCenter);
  help.color = theme::kMutedText;
  help.wrap = false;
  // The view gets the bar and not its text, so hiding the help takes the background away too.
  view.keyHelp = &top.gameObject();
  engine::Panel& bottom =
      ui::CreatePanel(canvas, "Status", {{0.5f, 0}, {}, {1280, kBarHeight}}, theme::kPanel);
  // The text's 1100 and the Play button's 120 leave 60 of the bar's 1280 for margins and the gap.
  view.statusLine =
      &ui::CreateText(bottom.transform(), "Text", "",
                      {{0, 0.5f}, {theme::kSpacing, 0}, {1100, kBarHeight}}, theme::kSmallSize);
  view.statusLine->color = theme::kText;
  engine::Button& play = theme::Button(bottom.transform(), "Play", "Play",
                                       {{1, 0.5f}, {-theme::kSpacing, 0}, {120, kBarHeight - 4}});
  theme::StyleCaption(play, theme::kButtonText, theme::kSmallSize);
  play.onClick.Add(view, &LevelEditorView::Play);
  view.statusLine->wrap = false;
  // Handed over as values, so a new status colour is chosen here and not in the view.
  view.statusAccent = theme::kTitle;
  view.statusRunning = theme::kGood;
  view.statusWarning = theme::kWarning;
}

// The marker on the selected object: a ring in screen space that lets the pointer through.
void BuildPivot(Transform& canvas, LevelEditorView& view) {
  // A 16 unit square with a corner radius of 8 is a full disc. The 8 unit disc inside it leaves a
  // ring 4 wide; it is painted in the camera's background colour and is not an opening.
  engine::Panel& ring = ui::CreatePanel(canvas, "Pivot", {{0, 0}, {}, {16, 16}}, theme::kTitle);
  ring.cornerRadius = 8;
  ring.raycastTarget = false;
  // The panel is anchored at the canvas's corner, so its pivot is moved to the middle: a position
  // given to it then means the ring's centre.
  ring.rectTransform()->pivot = {0.5f, 0.5f};
  engine::Panel& hole =
      ui::CreatePanel(ring.transform(), "Hole", {{0.5f, 0.5f}, {}, {8, 8}}, theme::kSky);
  hole.cornerRadius = 4;
  hole.raycastTarget = false;
  view.pivot = &ring.gameObject();
}

}  // namespace

// Must run before BuildLevelEditor, which loads both names.
void RegisterLevelEditorParts(engine::Resources& resources) {
  resources.Register(kPaletteEntry, PaletteEntry);
  resources.Register(kSavedLevelEntry, SavedLevelEntry);
}

// Creates the editor before the view that points to it, and the view before the panels that fill
// in its fields and bind to its methods.
void BuildLevelEditor(engine::World& world) {
  GameObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform().SetPosition({0, 0, -10});
  auto& lens = camera.AddComponent<engine::Camera>();
  lens.backgroundColor = theme::kSky;
  lens.orthographicSize = 8;

  GameObject& editorObject = world.CreateObject("Level Editor");
  auto& editor = editorObject.AddComponent<LevelEditor>();
  editor.OnPlay.Add(editorObject.AddComponent<vendle::PlayEditedLevel>(),
                    &vendle::PlayEditedLevel::Play);
  editor.mainCamera = &lens;
  // The sorting orders put the grid at -1000 behind the level, the selection outline at 1000 in
  // front of it and the link lines at 1001 over the outline.
  editorObject.AddComponent<vendle::EditorGrid>().sortingOrder = -1000;
  auto& outline = editorObject.AddComponent<vendle::SelectionOutline>();
  outline.sortingOrder = 1000;
  outline.color = theme::kTitle;
  auto& links = editorObject.AddComponent<vendle::LinkLines>();
  links.sortingOrder = 1001;
  links.color = theme::kGood;
  links.pendingColor = theme::kWarning;

  GameObject& canvas = ui::CreateCanvas(world, "Canvas");
  auto& view = canvas.AddComponent<LevelEditorView>();
  view.editor = &editor;
  view.buttonPrefab = world.resources().Load(kPaletteEntry);
  Transform& at = canvas.transform();
  // The build order is also the order of the canvas's children: the pivot first, then the panels
  // and bars, and the dialogs last.
  BuildPivot(at, view);
  BuildPalette(at, view);
  BuildInspector(at, view);
  BuildBars(at, view);
  BuildSaveDialog(at, view);
  BuildLoadDialog(at, view);
  BuildRestoreOffer(at, view);
  BuildLeaveDialog(at, view);
}

}  // namespace content
