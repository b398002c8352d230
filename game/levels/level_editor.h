#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/levels/level_document.h"

namespace engine {
class Camera;
class GameObject;
struct Prefab;
}  // namespace engine

namespace vendle {

/// The editor's dialogs; at most one is open, and while one is, the level takes no input.
enum class EditorDialog { kNone, kSave, kLoad, kRestoreOffer, kLeave };

/// The link tool at work: the input of `target` that the next piece picked will feed.
struct LinkInProgress {
  PieceId target = PieceId::kNone;
  uint32_t input = 0;
};

/// The level editor's controller: turns the keyboard and mouse into edits of its document
/// (select, drag, turn, snap, place, delete and restore, duplicate, undo and redo), moves the
/// camera, runs the physics on request and opens the dialogs. It knows no widget: the view
/// (LevelEditorView) shows its state and brings the dialogs' and inspector's requests.
///
/// Keys: Q select (Ctrl+Q adds a piece to the selection or takes it out), left mouse drag,
/// wheel turn, left Shift snap the turn to 15 degrees, D delete, Z restore the last deleted,
/// E place the palette's template, right mouse with the wheel and mouse zoom and pan,
/// P physics, F1 save, F2 load, Escape or Shift+F2 leave; Ctrl+Z and Ctrl+Y undo and redo,
/// Ctrl+D duplicate, Ctrl+P play, G grid snap, H key help; L links the selected piece's input
/// to the piece the left mouse button picks next (L again: the next input; Delete unlinks it; Escape stops).
class LevelEditor final : public engine::Component {
 public:
  /// The World's editor, or nullptr outside the editor scene.
  static LevelEditor* Instance(engine::World& world);
  /// The saved level (a file name in the levels folder) the next editor to start loads, in
  /// place of offering the autosave.
  static void OpenOnStart(engine::World& world, std::string fileName);

  engine::Ref<engine::Camera> mainCamera;
  /// The template that E places; the first of "Level Prefabs" until the palette picks one.
  const engine::Prefab* selectedPrefab = nullptr;
  /// Whether the physics runs in the editor (P).
  bool physics = false;
  /// Snapping dragged positions to a half-unit grid (G).
  bool gridSnap = false;
  /// Whether the key help shows (H).
  bool keyHelpShown = true;

  static constexpr float kGridStep = 0.5f;
  /// Zoom limits of the orthographic size.
  static constexpr float kMinZoom = 1;
  static constexpr float kMaxZoom = 100;

  LevelDocument& document() { return *document_; }
  const LevelDocument& document() const { return *document_; }
  /// The piece picked last; the inspector edits it and the drag follows it.
  PieceId selection() const { return selection_; }
  /// Every selected piece, the one picked last at the end; D, Ctrl+D and the drag take them
  /// all.
  const std::vector<PieceId>& group() const { return group_; }
  /// The selected piece's object; nullptr with nothing selected or once it is gone.
  engine::GameObject* selectedObject() const;

  /// Called once Play (Ctrl+P or the Play button) has saved the level; the scene wires it to
  /// hosting the saved file.
  engine::EventList OnPlay;

  // ---- the link tool ----
  /// Starts linking the selected piece's first free input (its first when all are linked),
  /// goes on to its next input while linking, and stops after the last.
  void StartLink();
  void StopLink() { linking_.reset(); }
  const std::optional<LinkInProgress>& linking() const { return linking_; }
  /// What the last link or leave request said (a refused link, say); empty when all went well.
  const std::string& notice() const { return notice_; }

  EditorDialog dialog() const { return dialog_; }
  void OpenDialog(EditorDialog dialog) {
    dialog_ = dialog;
    playAfterSave_ = false;
  }
  void CloseDialog() { dialog_ = EditorDialog::kNone; }
  /// Saves under the typed name and closes the save dialog; nullopt when saved, else the reason.
  std::optional<std::string> SaveLevel(std::string_view typedName);
  /// Loads the named file and closes the load dialog; nullopt when loaded, else the reason.
  /// With unsaved changes the first request only asks; the same request again loads.
  std::optional<std::string> LoadLevel(std::string_view fileName);
  /// Saves the level under its file's name and then plays it (OnPlay); a level not yet in a
  /// file opens the save dialog first and plays once it is saved.
  void Play();

  /// Leaves the editor for the title screen; with unsaved changes it asks first (the leave
  /// dialog) unless `confirmed`.
  void Leave(bool confirmed);
  /// The restore offer's answers.
  void RestoreAutosave();
  void DiscardAutosave();

  /// The cursor's world point at the depth 10 units in front of the camera.
  engine::Vec3 MouseWorldPosition() const;

  void Awake() override;
  void Start() override;
  /// The interaction pass.
  void Update() override;
  /// Commits finished gestures as undo steps and writes the autosave when due.
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  bool CursorOnOrNear(PieceId selected, PieceId underCursor) const;
  void Pick(PieceId underCursor, bool add);
  void HandleSelected(bool keys);
  void MoveGroupTo(engine::Vec2 to);
  /// While linking: the left button picks the source, Delete unlinks, Escape stops.
  void HandleLink(PieceId underCursor, bool keys);
  void HandleCamera();
  void HandleEscape();
  void CommitEdits();

  std::optional<LevelDocument> document_;
  PieceId selection_ = PieceId::kNone;
  std::vector<PieceId> group_;
  std::optional<LinkInProgress> linking_;
  /// The left button's press that picked a source is no drag.
  bool pickHeld_ = false;
  std::string notice_;
  /// The file a load with unsaved changes asked about; the same request again loads it.
  std::optional<std::string> loadAsked_;
  EditorDialog dialog_ = EditorDialog::kNone;
  bool playAfterSave_ = false;  // the save dialog was opened by Play
};

/// A palette entry: its Select action makes `prefab` the editor's template to place.
class ButtonSelectPrefab final : public engine::Component {
 public:
  const engine::Prefab* prefab = nullptr;
  void Select();
};

}  // namespace vendle
