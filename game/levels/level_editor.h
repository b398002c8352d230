#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/levels/edit_history.h"
#include "game/levels/level.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class InputField;
class Resources;
class Slider;
class SpriteRenderer;
class Text;
class Toggle;
class Transform;
class World;
struct Prefab;
}  // namespace engine

namespace vendle {

/// The level editor of the editor scene: places copies of the "Level Prefabs" templates under
/// the level root, lets the player select, drag, turn, tint, delete and restore them, runs the
/// physics on request, and saves and loads the level root's children as level files.
///
/// Keys: Q select, left mouse drag, wheel turn, left Shift snap the turn to 15 degrees,
/// D delete, Z restore the last deleted, E place the palette's template, right mouse with the
/// wheel and mouse zoom and pan, P physics, F1 save, F2 load, Shift+F2 leave; Ctrl+Z and
/// Ctrl+Y undo and redo, Ctrl+D duplicate, G grid snap, H key help.
class LevelEditor final : public engine::Component {
 public:
  /// The World's editor, or nullptr outside the editor scene.
  static LevelEditor* Instance(engine::World& world);

  engine::Camera* mainCamera = nullptr;
  /// One palette entry: a ButtonSelectPrefab with a Text in its children.
  const engine::Prefab* buttonPrefab = nullptr;
  /// The template that E places.
  const engine::Prefab* selectedPrefab = nullptr;
  engine::Transform* prefabSelector = nullptr;
  /// The level root: every placed object is a direct child.
  engine::Transform* level = nullptr;
  engine::Ref<engine::GameObject> selectedGameObject;
  /// Screen-space marker of the selection (a UI object).
  engine::GameObject* pivot = nullptr;
  engine::GameObject* saveLevelMenu = nullptr;
  engine::GameObject* loadLevelMenu = nullptr;
  engine::InputField* posX = nullptr;
  engine::InputField* posY = nullptr;
  engine::InputField* scaleX = nullptr;
  engine::InputField* scaleY = nullptr;
  engine::InputField* rot = nullptr;
  engine::Button* saveLevelBtn = nullptr;
  engine::InputField* levelName = nullptr;
  engine::Button* loadLevelBtn = nullptr;
  engine::InputField* loadLevelName = nullptr;
  engine::Toggle* physicsToggle = nullptr;
  engine::Slider* colorH = nullptr;
  engine::Slider* colorS = nullptr;
  engine::Slider* colorV = nullptr;
  engine::Slider* colorA = nullptr;
  /// Whether the physics runs in the editor (P).
  bool physics = false;
  /// Captures of deleted objects, oldest first (D adds, Z restores).
  std::vector<LevelObject> deleteHistory;
  engine::InputField* physDensity = nullptr;
  engine::InputField* physFriction = nullptr;
  engine::InputField* physBounciness = nullptr;

  /// Status line (level name, object count, physics, grid), key help, the dialogs' messages,
  /// the load dialog's list of saved levels and its delete button, the restore offer.
  engine::Text* statusLine = nullptr;
  engine::GameObject* keyHelp = nullptr;
  engine::Text* saveMessage = nullptr;
  engine::Text* loadMessage = nullptr;
  engine::Transform* savedLevelList = nullptr;
  /// One entry of the saved-level list: a Button with a Text in its children.
  const engine::Prefab* savedLevelPrefab = nullptr;
  /// The status line's colours for the level's name and for running physics.
  engine::Color statusAccent = engine::Color::White();
  engine::Color statusRunning = engine::Color::White();
  engine::Button* deleteLevelBtn = nullptr;
  engine::GameObject* restoreOffer = nullptr;
  /// Snapping dragged positions to a half-unit grid (G).
  bool gridSnap = false;
  /// Seconds after the last edit before the autosave file is written.
  float autosaveDelay = 1;

  static constexpr float kGridStep = 0.5f;
  static constexpr float kDefaultFriction = 0.3f;
  static constexpr float kDefaultBounciness = 0;
  /// Zoom limits of the orthographic size.
  static constexpr float kMinZoom = 1;
  static constexpr float kMaxZoom = 100;

  // ---- the data routines ----
  /// Captures a scene object as a level record.
  static LevelObject GameObjectToLevelObject(const engine::GameObject& object);
  /// Builds a record's template as a new root object; nullptr (with a logged error) when no
  /// template bears its name. Values beyond the level limits are brought within them.
  static engine::GameObject* SpawnLevelObject(engine::World& world, const LevelObject& object);
  /// The template "Level Prefabs/<prefabName>", or nullptr.
  static const engine::Prefab* GetLevelObjectGameObject(const engine::Resources& resources,
                                                        const LevelObject& object);
  /// The sprite renderers a tint applies to: the object's and its descendants', in hierarchy
  /// order, except those on objects tagged "IgnoreColor".
  static std::vector<engine::SpriteRenderer*> ColorableSRs(const engine::GameObject& object);
  /// The level root's children that are not being removed, captured in child order.
  Level CaptureLevel() const;

  /// Places a copy of the template under the level root at the cursor.
  void CreatePrefab(const engine::Prefab& prefab);
  void SaveLevel();
  void LoadLevel();
  void CloseSaveLevelMenu();
  void CloseLoadLevelMenu();
  void OpenSaveLevelMenu();
  void OpenLoadLevelMenu();
  /// Deletes the saved level named in the load field; the first press asks to confirm.
  void DeleteSavedLevel();
  /// Brings back the autosaved level (the restore offer's buttons).
  void RestoreAutosave();
  void DiscardAutosave();
  /// The cursor's world point at the depth 10 units in front of the camera.
  engine::Vec3 MouseWorldPosition() const;

  // ---- inspector actions (bound to the inspector's controls) ----
  void TransformInspectorSetPosX();
  void TransformInspectorSetPosY();
  void TransformInspectorSetScaleX();
  void TransformInspectorSetScaleY();
  void TransformInspectorSetRotation();
  void SetRigidbodyType();
  void SetPhysMaterial();
  void SetColor();

  // ---- undo ----
  void Undo();
  void Redo();
  const EditHistory& history() const { return history_; }

  /// The autosave file, outside the levels folder so it is never listed as a saved level.
  std::filesystem::path AutosaveFile() const;

  void Awake() override;
  void Start() override;
  /// The interaction pass.
  void Update() override;
  /// The inspector pass.
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  bool DialogOpen() const;
  bool CursorOnOrNear(const engine::GameObject& selected, engine::GameObject* underCursor) const;
  /// The placed object that owns a collider: its ancestor directly under the level root.
  engine::GameObject* PlacedObjectOf(engine::GameObject& part) const;
  void HandleSelected(engine::GameObject& selected, bool keys);
  void HandleCamera();
  /// Parses an inspector field and applies it to the selection's transform (an edit);
  /// text that is not a number changes nothing.
  void EditTransform(const engine::InputField* field, void (*apply)(engine::Transform&, float));
  void Duplicate(engine::GameObject& selected);
  /// Replaces the level root's children by the document's objects; false at the first
  /// missing template (the objects before it stay).
  bool BuildLevel(const Level& document);
  void FillPalette();
  void FillSavedLevelList();
  void ShowInspector(engine::GameObject& selected);
  void EnableInspector(bool transform, bool body, bool colour);
  void UpdateStatus();
  /// Records an edit made this frame; it is committed to the undo history once the gesture
  /// that made it has ended.
  void Edited() { editedThisFrame_ = true; }
  void CommitEdits();
  void WriteAutosave();

  EditHistory history_;
  bool editedThisFrame_ = false;
  bool gestureOpen_ = false;
  double autosaveDue_ = -1;
  bool deleteArmed_ = false;
  std::string loadedName_;
};

/// A palette entry: its Select action makes `prefab` the editor's template to place.
class ButtonSelectPrefab final : public engine::Component {
 public:
  const engine::Prefab* prefab = nullptr;
  void Select();
};

}  // namespace vendle
