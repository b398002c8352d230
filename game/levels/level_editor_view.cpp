/*
 * Copies the level editor's state onto its widgets and carries the player's input back to the
 * editor and its document. Data runs in a circle: an action reads a widget and changes the
 * document or the editor, and the next LateUpdate shows the result in the widgets. The inspector
 * refresh uses the WithoutNotify setters, so that showing a value does not count as the player
 * editing it. LateUpdate checks the editor reference once, and the Show helpers it calls rely on
 * that check. The view itself remembers only which dialog is on screen and whether a delete awaits
 * its second press.
 */
#include "game/levels/level_editor_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/rich_text.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "game/levels/level_files.h"
#include "game/levels/level_objects.h"

namespace vendle {

namespace {

using engine::Ref;

// A decimal number typed into a field; nullopt (logged) for anything else.
std::optional<float> ParseField(const engine::InputField* field, engine::Log& log) {
  if (!field) return std::nullopt;
  const std::string& text = field->text();
  char* end = nullptr;
  // strtof skips leading blanks and stops at the first character it cannot use; the loop below
  // then forgives trailing spaces and tabs. So "12 " gives 12, while "12px" leaves end on the p
  // and is refused.
  float value = std::strtof(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  // end still at the start means no number was read at all. strtof also accepts "inf" and "nan"
  // and turns an overflowing "1e99" into infinity; the isfinite test keeps those out of the
  // document.
  if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(value)) {
    log.Error("\"" + text + "\" is not a number");
    return std::nullopt;
  }
  return value;
}

// A value as the inspector shows it: at most three decimals, so that a float's last digits
// (15.000002) do not show.
std::string Rounded(float value) {
  // For example, 15.000002 becomes about 15000.002, rounds to 15000 and comes back as 15. A value
  // above roughly 3.4e35 overflows to infinity in the multiplication, and the next line then falls
  // back to the value itself.
  float shown = std::nearbyint(value * 1000) / 1000;
  if (!std::isfinite(shown)) shown = value;  // too large to carry decimals anyway
  // A small negative such as -0.0002 rounds to negative zero, which compares equal to 0 and is
  // replaced by plain 0, so that no "-0" shows.
  return engine::FloatText(shown == 0 ? 0 : shown);
}

// Leaves a focused field alone; otherwise the refresh in each frame would overwrite what the
// player is typing.
void Show(const Ref<engine::InputField>& field, float value) {
  if (field && !field->isFocused()) field->SetTextWithoutNotify(Rounded(value));
}

// Unlike Show, this empties a focused field too: once the selection is gone, a half-typed value
// has no piece to go to.
void Clear(const Ref<engine::InputField>& field) {
  if (field) field->SetTextWithoutNotify("");
}

void SetInteractable(const Ref<engine::InputField>& field, bool on) {
  if (field) field->interactable = on;
}

void SetActive(const Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void Say(const Ref<engine::Text>& message, std::string text) {
  if (message) message->text = std::move(text);
}

}  // namespace

// ---- inspector actions ----

void LevelEditorView::EditTransform(const Ref<engine::InputField>& field, TransformEdit edit) {
  std::optional<float> value = ParseField(field.get(), world().log());
  LevelEditor* editing = editor.get();
  if (!editing || !value) return;
  PieceId selected = editing->selection();
  // The edit receives the piece's current record, because the document sets both axes at once and
  // a field holds only one. Typing 3 into posX for a piece at (1, 2) sets (3, 2).
  if (std::optional<LevelObject> now = editing->document().Record(selected))
    edit(editing->document(), selected, *now, *value);
}

void LevelEditorView::TransformInspectorSetPosX() {
  EditTransform(posX, [](LevelDocument& document, PieceId id, const LevelObject& now, float x) {
    document.SetPosition(id, {x, now.position.y});
  });
}

void LevelEditorView::TransformInspectorSetPosY() {
  EditTransform(posY, [](LevelDocument& document, PieceId id, const LevelObject& now, float y) {
    document.SetPosition(id, {now.position.x, y});
  });
}

void LevelEditorView::TransformInspectorSetScaleX() {
  EditTransform(scaleX, [](LevelDocument& document, PieceId id, const LevelObject& now, float x) {
    document.SetScale(id, {x, now.scale.y});
  });
}

void LevelEditorView::TransformInspectorSetScaleY() {
  EditTransform(scaleY, [](LevelDocument& document, PieceId id, const LevelObject& now, float y) {
    document.SetScale(id, {now.scale.x, y});
  });
}

void LevelEditorView::TransformInspectorSetRotation() {
  EditTransform(rot, [](LevelDocument& document, PieceId id, const LevelObject&, float degrees) {
    document.SetRotation(id, degrees);
  });
}

void LevelEditorView::SetRigidbodyType() {
  if (editor && physicsToggle)
    editor->document().SetDynamic(editor->selection(), physicsToggle->isOn());
}

void LevelEditorView::SetPhysMaterial() {
  if (!editor || !editor->document().HasBody(editor->selection())) return;
  BodyMaterial material;
  // The three fields are parsed before the document is touched, so one unreadable field leaves the
  // whole material as it was. Each field is paired with its own member, so the order of the pairs
  // does not matter.
  for (auto [field, value] : {std::pair{&physFriction, &material.friction},
                              {&physBounciness, &material.bounciness},
                              {&physDensity, &material.density}}) {
    std::optional<float> parsed = ParseField(field->get(), world().log());
    if (!parsed) return;
    *value = *parsed;
  }
  editor->document().SetMaterial(editor->selection(), material);
}

void LevelEditorView::SetColor() {
  if (!editor || !colorH || !colorS || !colorV || !colorA) return;
  engine::Color color = engine::HSVToRGB({colorH->value(), colorS->value(), colorV->value()});
  // HSV carries no opacity, so alpha comes from its own slider.
  color.a = colorA->value();
  editor->document().SetColor(editor->selection(), color);
}

void LevelEditorView::StartLink() {
  if (editor) editor->StartLink();
}

// ---- dialog actions ----

void LevelEditorView::SaveLevel() {
  if (!editor || !levelName) return;
  // Only a refusal needs words here; on success the editor has closed the dialog.
  if (std::optional<std::string> failure = editor->SaveLevel(levelName->text()))
    Say(saveMessage, *failure);
}

void LevelEditorView::Play() {
  if (editor) editor->Play();
}

void LevelEditorView::LoadLevel() {
  if (!editor || !loadLevelName) return;
  // The name is copied before the field is emptied, because the load still needs it. The field is
  // emptied whether or not the load succeeds, so repeating a request means entering or picking the
  // name again.
  const std::string typed = loadLevelName->text();
  loadLevelName->SetText("");
  if (std::optional<std::string> failure = editor->LoadLevel(typed)) Say(loadMessage, *failure);
}

void LevelEditorView::CloseSaveLevelMenu() {
  if (editor) editor->CloseDialog();
}

void LevelEditorView::CloseLoadLevelMenu() {
  if (editor) editor->CloseDialog();
}

void LevelEditorView::DeleteSavedLevel() {
  if (!editor || !loadLevelName) return;
  const std::string typed = loadLevelName->text();
  if (!editor->document().SavedLevelExists(typed))
    return Say(loadMessage, "Pick a saved level to delete.");
  // The first press only arms the delete and asks; the next press with an existing level named
  // carries it out. Opening the load dialog or picking a row in its list disarms it.
  if (!deleteArmed_) {
    deleteArmed_ = true;
    return Say(loadMessage, "Delete " + typed + "? Press Delete again to confirm.");
  }
  deleteArmed_ = false;
  bool deleted = editor->document().DeleteSavedLevel(typed);
  Say(loadMessage, (deleted ? "Deleted " : "Could not delete ") + typed);
  loadLevelName->SetText("");
  // Rebuilds the list, so that the row of a deleted file disappears while the dialog stays open.
  FillSavedLevelList();
}

void LevelEditorView::RestoreAutosave() {
  if (editor) editor->RestoreAutosave();
}

void LevelEditorView::DiscardAutosave() {
  if (editor) editor->DiscardAutosave();
}

void LevelEditorView::LeaveEditor() {
  // Passes the request as confirmed, since the leave dialog was itself the question; an
  // unconfirmed one could open the dialog again.
  if (editor) editor->Leave(true);
}

void LevelEditorView::StayInEditor() {
  if (editor) editor->CloseDialog();
}

// ---- the frame routines ----

void LevelEditorView::Start() {
  if (!buttonPrefab || !prefabSelector) return;
  for (const engine::Prefab* prefab : LevelPrefabs(world().resources())) {
    engine::GameObject& entry = world().Instantiate(*buttonPrefab, prefabSelector.get());
    if (auto* select = entry.GetComponent<ButtonSelectPrefab>()) select->prefab = prefab;
    if (auto* label = entry.GetComponentInChildren<engine::Text>()) label->text = prefab->name;
  }
}

void LevelEditorView::LateUpdate() {
  LevelEditor* editing = editor.get();
  if (!editing) return;
  ShowDialogs(editing->dialog());
  if (saveLevelBtn) saveLevelBtn->interactable = levelName && !levelName->text().empty();
  // Checked against the saved files in each frame, so the button follows the field whether the
  // name was typed or picked from the list.
  if (loadLevelBtn && loadLevelName)
    loadLevelBtn->interactable = editing->document().SavedLevelExists(loadLevelName->text());
  if (editing->selectedObject()) {
    ShowInspector(editing->selection());
  } else {
    EnableInspector(false, false, false);
    for (const Ref<engine::InputField>* field :
         {&posX, &posY, &scaleX, &scaleY, &rot, &physDensity, &physFriction, &physBounciness})
      Clear(*field);
  }
  // Must come after the inspector calls above, which set the toggle's interactable flag and its
  // value for the current selection. The material fields open only for a piece that has a body
  // with its physics switched on.
  bool bodyOn = physicsToggle && physicsToggle->interactable && physicsToggle->isOn();
  SetInteractable(physBounciness, bodyOn);
  SetInteractable(physFriction, bodyOn);
  SetInteractable(physDensity, bodyOn);
  ShowPivot();
  SetActive(keyHelp, editing->keyHelpShown);
  ShowStatus();
}

void LevelEditorView::ShowDialogs(EditorDialog open) {
  // The work below runs only when the dialog changes. shown_ starts as nullopt, which equals no
  // dialog, so the first frame gets through even for kNone and hides the menus that should be
  // closed.
  if (shown_ == open) return;
  if (open == EditorDialog::kSave) Say(saveMessage, "");
  if (open == EditorDialog::kLoad) {
    Say(loadMessage, "");
    deleteArmed_ = false;
    FillSavedLevelList();
  }
  SetActive(saveLevelMenu, open == EditorDialog::kSave);
  SetActive(loadLevelMenu, open == EditorDialog::kLoad);
  SetActive(restoreOffer, open == EditorDialog::kRestoreOffer);
  SetActive(leaveDialog, open == EditorDialog::kLeave);
  if (open == EditorDialog::kLeave) {
    Say(leaveMessage, editor->document().unsaved()
                          ? "The changes since the last save will be lost."
                          : "Everything is saved.");
  }
  shown_ = open;
}

void LevelEditorView::FillSavedLevelList() {
  if (!savedLevelList || !editor) return;
  for (engine::Transform* child : savedLevelList->children()) world().Destroy(child->gameObject());
  // The click handlers hold a Ref instead of a bare pointer, so a click that arrives after the
  // view is gone finds null and does nothing.
  Ref<LevelEditorView> self(this);
  for (const std::filesystem::path& file : editor->document().SavedLevelsNewestFirst()) {
    std::string display = LevelDisplayName(file.string());
    if (!savedLevelPrefab) return;
    engine::GameObject& row = world().Instantiate(*savedLevelPrefab, savedLevelList.get());
    row.name = display;
    if (auto* label = row.GetComponentInChildren<engine::Text>(true)) label->text = display;
    auto* entry = row.GetComponent<engine::Button>();
    if (!entry) return;
    // The row shows the display name, but the click fills in the file name, which is what loading
    // and deleting look up.
    std::string fileName = file.filename().string();
    entry->onClick.Add([self, fileName] {
      if (LevelEditorView* view = self.get(); view && view->loadLevelName) {
        view->loadLevelName->SetText(fileName);
        view->deleteArmed_ = false;
      }
    });
  }
}

void LevelEditorView::EnableInspector(bool transform, bool body, bool colour) {
  for (const Ref<engine::InputField>* field : {&posX, &posY, &scaleX, &scaleY, &rot})
    SetInteractable(*field, transform);
  if (physicsToggle) physicsToggle->interactable = body;
  for (const Ref<engine::Slider>* slider : {&colorH, &colorS, &colorV, &colorA}) {
    if (*slider) (*slider)->interactable = colour;
  }
}

// Expects a piece that exists, as its record is read without a check; LateUpdate calls it only
// when the editor has a selected object.
void LevelEditorView::ShowInspector(PieceId selected) {
  LevelDocument& document = editor->document();
  std::optional<LevelObject> now = document.Record(selected);
  bool body = document.HasBody(selected);
  bool tintable = document.Tintable(selected);
  EnableInspector(true, body, tintable);
  Show(posX, now->position.x);
  Show(posY, now->position.y);
  Show(scaleX, now->scale.x);
  Show(scaleY, now->scale.y);
  Show(rot, now->rotation);
  if (body) {
    if (physicsToggle) physicsToggle->SetIsOnWithoutNotify(now->physics);
    const Ref<engine::InputField>* fields[] = {&physDensity, &physBounciness, &physFriction};
    // While one material field has the focus, none of the three is refreshed. SetPhysMaterial
    // reads them together, so values typed but not yet applied in the other two must survive.
    bool typing = std::any_of(std::begin(fields), std::end(fields),
                              [](const auto* field) { return *field && (*field)->isFocused(); });
    if (!typing) {
      BodyMaterial material = document.Material(selected).value();  // there is a body
      Show(physDensity, material.density);
      Show(physBounciness, material.bounciness);
      Show(physFriction, material.friction);
    }
  }
  if (tintable) {
    engine::HSV hsv = engine::RGBToHSV(now->color);
    for (auto [slider, value] :
         {std::pair{&colorH, hsv.h}, {&colorS, hsv.s}, {&colorV, hsv.v}, {&colorA, now->color.a}}) {
      // The slider being dragged keeps its own value. The document stores RGB, and converting back
      // cannot always recover the slider's position: a grey, for instance, has no hue.
      if (*slider && !world().Get<engine::UISystem>().IsCaptured(slider->get()))
        (*slider)->SetValueWithoutNotify(value);
    }
  }
}

void LevelEditorView::ShowPivot() {
  engine::GameObject* selected = editor->selectedObject();
  SetActive(pivot, selected != nullptr);
  auto* box = pivot ? pivot->GetComponent<engine::RectTransform>() : nullptr;
  const engine::Camera* camera = editor->mainCamera.get();
  // Dividing by the canvas scale turns screen pixels into canvas units: pixel 960 at scale 2 lands
  // at 480. The test for a positive scale rules out a division by zero.
  if (selected && box && camera && box->canvasScale() > 0) {
    box->anchoredPosition =
        camera->WorldToScreenPoint(selected->transform().position()) / box->canvasScale();
  }
}

void LevelEditorView::ShowStatus() {
  if (!statusLine) return;
  const LevelDocument& document = editor->document();
  std::string name =
      document.fileName().empty() ? "untitled" : LevelDisplayName(document.fileName());
  std::string placing = editor->selectedPrefab ? editor->selectedPrefab->name : "nothing";
  std::string warning = LinkWords();
  // A link message takes the place of the "Placing" part. The level name and the message are
  // escaped because the line is rich text, where a "<" in them could be read as a tag.
  statusLine->text =
      "Level: <color=" + statusAccent.Hex() + ">" + engine::EscapeRichText(name) +
      "</color>   Objects: " + std::to_string(document.pieceCount()) +
      "   Links: " + std::to_string(document.links().size()) + "   Physics: " +
      (editor->physics ? "<color=" + statusRunning.Hex() + ">running</color>" : "stopped") +
      "   Grid snap: " + (editor->gridSnap ? "on" : "off") +
      (warning.empty() ? "   Placing (E): " + placing
                       : "   <color=" + statusWarning.Hex() + ">" +
                             engine::EscapeRichText(warning) + "</color>");
}

// The most immediate message wins: a link in progress, then the editor's notice, then the first
// link failure of the document.
std::string LevelEditorView::LinkWords() const {
  const LevelDocument& document = editor->document();
  if (const std::optional<LinkInProgress>& linking = editor->linking()) {
    const engine::GameObject* target = document.ObjectOf(linking->target);
    std::string name = target ? PrefabNameOf(*target) : "piece";
    uint32_t inputs = document.InputsOf(linking->target);
    return "Linking the " + name +
           (inputs > 1 ? " input " + std::to_string(linking->input + 1) : std::string()) +
           ": click its source (L next input, Delete unlinks, Esc stops)";
  }
  if (!editor->notice().empty()) return editor->notice();
  if (!document.linkFailures().empty()) return document.linkFailures().front();
  return {};
}

}  // namespace vendle
