#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "game/levels/edit_history.h"
#include "game/levels/level_piece.h"

namespace engine {
class GameObject;
class Transform;
class World;
struct Prefab;
}  // namespace engine

namespace vendle {

/// A body's surface and mass as the inspector sets them; a level file does not keep them.
struct BodyMaterial {
  float friction = 0.3f;
  float bounciness = 0;
  float density = 1;
};

/// The level being built, with no interface of its own: its pieces (the direct children of
/// one root object, each known by a PieceId), the links between them, the edits made to
/// them, undo and redo over whole states, the autosave and the level files.
///
/// Every edit marks the document changed; Commit makes what changed since the last commit
/// one undo step. Edits name a piece by id and do nothing for a piece that is gone.
class LevelDocument {
 public:
  /// Makes the level root: an empty object named "Level" at the origin.
  explicit LevelDocument(engine::World& world);
  LevelDocument(const LevelDocument&) = delete;
  LevelDocument& operator=(const LevelDocument&) = delete;

  /// The level root; nullptr once its scene is gone.
  engine::Transform* root() const { return root_.get(); }

  // ---- the pieces ----
  /// The pieces in the level, in child order.
  std::vector<PieceId> pieces() const;
  size_t pieceCount() const;
  engine::GameObject* ObjectOf(PieceId id) const;
  /// The piece a scene object belongs to (itself, or its ancestor directly under the root);
  /// kNone for an object outside the level.
  PieceId PieceOf(const engine::GameObject& part) const;
  /// The piece's record as it stands now; nullopt for a piece that is gone.
  std::optional<LevelObject> Record(PieceId id) const;
  bool HasBody(PieceId id) const;
  /// Whether the piece has colourable sprites for a tint to reach.
  bool Tintable(PieceId id) const;
  /// The body's material and its first collider's density; a body without a material gets
  /// the default one first. nullopt for a piece without a body.
  std::optional<BodyMaterial> Material(PieceId id);
  /// Every piece captured, in child order, and the links.
  LevelState Capture() const;
  /// The level as its file holds it: the pieces' records, and the links by piece index.
  Level CaptureLevel() const;

  // ---- links ----
  /// The links between pieces in the level, oldest first.
  const std::vector<PieceLink>& links() const { return links_; }
  /// How many links the piece's inputs take (0 for a piece that takes none).
  uint32_t InputsOf(PieceId id) const;
  /// The piece whose signal feeds the input; kNone when no link feeds it.
  PieceId SourceOf(PieceId target, uint32_t input) const;
  /// Feeds the input of `target` with the signal of `source`, in place of any link it had;
  /// nullopt when linked, else why the two cannot be linked (nothing changes).
  std::optional<std::string> Link(PieceId target, uint32_t input, PieceId source);
  /// Takes the link off the input; false when none fed it.
  bool Unlink(PieceId target, uint32_t input);
  /// Why links of the last file or autosave were left out, one message each; empty when
  /// every link was made.
  const std::vector<std::string>& linkFailures() const { return linkFailures_; }

  // ---- edits ----
  /// A copy of the template under the root at the point; its id.
  PieceId Place(const engine::Prefab& prefab, engine::Vec2 at);
  /// A copy of each piece of the group one unit right and one down, in the group's order
  /// (none for a piece that is gone). Links among the group join the copies; a link from
  /// outside into the group feeds the copy from the same source.
  std::vector<PieceId> Duplicate(const std::vector<PieceId>& group);
  /// Removes the piece, and every link to or from it, and keeps its capture for Restore.
  void Delete(PieceId id);
  /// Brings back the most recently deleted piece (without its links; undo brings those),
  /// under its old id when that is free; kNone when nothing was deleted or its template is
  /// gone.
  PieceId Restore();
  /// Deleted pieces, oldest first; kept through loads, undo and redo.
  const std::vector<Piece>& deleteHistory() const { return deleteHistory_; }
  /// World position (x, y, 0), each coordinate within the level's bound.
  void SetPosition(PieceId id, engine::Vec2 at);
  void SetRotation(PieceId id, float degrees);
  /// Local scale, each axis within the level's limits.
  void SetScale(PieceId id, engine::Vec2 scale);
  /// Tints every colourable sprite.
  void SetColor(PieceId id, engine::Color color);
  /// Makes the body dynamic or static.
  void SetDynamic(PieceId id, bool dynamic);
  /// A new material for the body (values below 0 count as 0) and the first collider's density.
  void SetMaterial(PieceId id, const BodyMaterial& material);

  // ---- undo ----
  /// Whether something was edited since the last commit.
  bool changed() const { return changed_; }
  /// Whether the level differs from the file last saved or loaded (from an empty level when
  /// there is none).
  bool unsaved() const { return Capture() != saved_; }
  /// Records the edits since the last commit as one step; false when the level is as it was.
  /// A step starts the autosave's delay.
  bool Commit();
  /// Rebuilds the level as it was before the last step; false when there is none.
  bool Undo();
  /// Rebuilds the level as the last undo left it; false when there is none.
  bool Redo();
  const EditHistory& history() const { return history_; }

  // ---- level files ----
  /// Saves the level as "Levels/<name>.json" (spaces become "_"); nullopt when saved, else
  /// the reason to show. A refused name or a failed write keeps any earlier file.
  std::optional<std::string> Save(std::string_view typedName);
  /// Replaces the level by the file's pieces; nullopt when loaded, else the reason to show.
  /// A file that cannot be read, or that names a template that does not exist, changes
  /// nothing: the reason names the file and the (shortened) template.
  std::optional<std::string> Load(std::string_view fileName);
  /// Whether the name is a saved level's file directly in the levels folder.
  bool SavedLevelExists(std::string_view fileName) const;
  std::vector<std::filesystem::path> SavedLevelsNewestFirst() const;
  /// Deletes a saved level's file; false when it is not one or cannot be removed.
  bool DeleteSavedLevel(std::string_view fileName);
  /// The file last saved or loaded; empty for a level not yet in a file.
  const std::string& fileName() const { return fileName_; }

  // ---- autosave ----
  /// Seconds after a step before the autosave file is written.
  float autosaveDelay = 1;
  /// The autosave file, outside the levels folder so it is never listed as a saved level.
  std::filesystem::path AutosaveFile() const;
  /// Whether an autosave with pieces in it waits to be offered back.
  bool HasAutosave() const;
  /// Replaces the level by the autosave's pieces (one step); false, changing nothing, when it
  /// cannot be read or names a template that does not exist.
  bool RestoreAutosave();
  /// Removes the autosave and the one that was due.
  void DiscardAutosave();
  /// Writes the autosave once its delay since the last step has passed (an empty level
  /// removes it instead). Call once a frame.
  void AutosaveIfDue();

 private:
  struct Entry {
    PieceId id;
    engine::Ref<engine::GameObject> object;
  };

  const Entry* Find(PieceId id) const;
  /// The entry's object while it is in the level (not destroyed, nor being destroyed).
  static engine::GameObject* Alive(const Entry& entry);
  PieceId NewId() { return static_cast<PieceId>(++lastId_); }
  /// Puts a spawned object under the root as the piece `id`; kNone for no object.
  PieceId Attach(PieceId id, engine::GameObject* spawned);
  /// Replaces every piece by the state's; false at the first missing template (the pieces
  /// before it stay, with the links among them).
  bool Rebuild(const LevelState& state);
  /// Rebuilds the level as a state of the history holds it (undo and redo).
  bool Return(const std::optional<LevelState>& state);
  /// Rebuilds from a file's records under new ids, as one edit.
  bool Replace(const Level& level);
  void Edited() { changed_ = true; }

  engine::World& world_;
  engine::Ref<engine::Transform> root_;
  std::vector<Entry> entries_;
  std::vector<PieceLink> links_;
  std::vector<std::string> linkFailures_;
  /// The level as the last save or load left it.
  LevelState saved_;
  std::vector<Piece> deleteHistory_;
  EditHistory history_;
  std::underlying_type_t<PieceId> lastId_ = 0;
  bool changed_ = false;
  double autosaveDue_ = -1;
  std::string fileName_;
};

}  // namespace vendle
