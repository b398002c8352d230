#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "game/levels/level_editor.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Slider;
class Text;
class Toggle;
class Transform;
struct Prefab;
}  // namespace engine

namespace vendle {

/// The level editor's widgets: the palette, the inspector, the save and load dialogs, the
/// restore offer, the status line, the key help and the marker on the selection. Every frame
/// it shows the editor's state; its actions (bound to the widgets by the scene) bring the
/// player's requests to the editor and its document.
class LevelEditorView final : public engine::Component {
 public:
  engine::Ref<LevelEditor> editor;

  /// One palette entry: a ButtonSelectPrefab with a Text in its children.
  const engine::Prefab* buttonPrefab = nullptr;
  engine::Ref<engine::Transform> prefabSelector;
  /// Screen-space marker of the selection (a UI object).
  engine::Ref<engine::GameObject> pivot;

  engine::Ref<engine::InputField> posX;
  engine::Ref<engine::InputField> posY;
  engine::Ref<engine::InputField> scaleX;
  engine::Ref<engine::InputField> scaleY;
  engine::Ref<engine::InputField> rot;
  engine::Ref<engine::Toggle> physicsToggle;
  engine::Ref<engine::InputField> physDensity;
  engine::Ref<engine::InputField> physFriction;
  engine::Ref<engine::InputField> physBounciness;
  engine::Ref<engine::Slider> colorH;
  engine::Ref<engine::Slider> colorS;
  engine::Ref<engine::Slider> colorV;
  engine::Ref<engine::Slider> colorA;

  engine::Ref<engine::GameObject> saveLevelMenu;
  engine::Ref<engine::InputField> levelName;
  engine::Ref<engine::Button> saveLevelBtn;
  engine::Ref<engine::Text> saveMessage;
  engine::Ref<engine::GameObject> loadLevelMenu;
  engine::Ref<engine::InputField> loadLevelName;
  engine::Ref<engine::Button> loadLevelBtn;
  engine::Ref<engine::Button> deleteLevelBtn;
  engine::Ref<engine::Text> loadMessage;
  /// The load dialog's list of saved levels, newest first.
  engine::Ref<engine::Transform> savedLevelList;
  /// One entry of the saved-level list: a Button with a Text in its children.
  const engine::Prefab* savedLevelPrefab = nullptr;
  engine::Ref<engine::GameObject> restoreOffer;
  /// "Leave the editor?", with a warning line for unsaved changes.
  engine::Ref<engine::GameObject> leaveDialog;
  engine::Ref<engine::Text> leaveMessage;

  /// Level name, object count, physics, grid and the template E places.
  engine::Ref<engine::Text> statusLine;
  engine::Ref<engine::GameObject> keyHelp;
  /// The status line's colours for the level's name and for running physics.
  engine::Color statusAccent = engine::Color::White();
  engine::Color statusRunning = engine::Color::White();
  /// The status line's colour for the link tool's words and refusals.
  engine::Color statusWarning = engine::Color::White();

  // ---- inspector actions: each edits the selected piece ----
  void TransformInspectorSetPosX();
  void TransformInspectorSetPosY();
  void TransformInspectorSetScaleX();
  void TransformInspectorSetScaleY();
  void TransformInspectorSetRotation();
  void SetRigidbodyType();
  void SetPhysMaterial();
  void SetColor();
  /// The inspector's link button: as the L key.
  void StartLink();

  // ---- dialog actions ----
  void SaveLevel();
  /// The Play button: saves the level and plays it with whoever joins.
  void Play();
  void LoadLevel();
  void CloseSaveLevelMenu();
  void CloseLoadLevelMenu();
  /// Deletes the saved level named in the load field; the first press asks to confirm.
  void DeleteSavedLevel();
  void RestoreAutosave();
  void DiscardAutosave();
  void LeaveEditor();
  void StayInEditor();

  /// Fills the palette.
  void Start() override;
  /// Shows the editor's state: dialogs, inspector, marker, key help and status line.
  void LateUpdate() override;

 private:
  using TransformEdit = void (*)(LevelDocument&, PieceId, const LevelObject&, float);
  /// Parses an inspector field and applies it to the selection; text that is not a number
  /// changes nothing.
  void EditTransform(const engine::Ref<engine::InputField>& field, TransformEdit edit);
  void ShowDialogs(EditorDialog open);
  void FillSavedLevelList();
  void ShowInspector(PieceId selected);
  void EnableInspector(bool transform, bool body, bool colour);
  void ShowPivot();
  void ShowStatus();
  /// What the link tool is doing or refused, or why a loaded link was left out; empty when
  /// there is nothing to say.
  std::string LinkWords() const;

  /// The dialog on screen; nullopt until the first frame shows one (or none).
  std::optional<EditorDialog> shown_;
  bool deleteArmed_ = false;
};

}  // namespace vendle
