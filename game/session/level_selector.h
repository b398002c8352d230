#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/levels/level.h"

namespace engine {
class Button;
class Text;
class Transform;
class World;
struct Prefab;
}  // namespace engine

namespace vendle {

/// The scene a saved level is played in: it gives a floor, walls and a default spawn point,
/// and its CustomLevelLoader builds the level.
inline constexpr int kCustomLevelBuildIndex = 2;

/// One file of the saved-level list: its display name, its text and document, or why it
/// cannot be played.
struct SavedLevel {
  std::filesystem::path file;
  std::string name;
  std::string text;
  std::optional<Level> level;
  std::string problem;  // empty when `level` holds the document
};

/// Every saved level of the folder (ListSavedLevels' files, in its order), each read and
/// parsed; a file that cannot be read or is not a level is kept with its problem. A missing
/// folder lists nothing.
std::vector<SavedLevel> ReadSavedLevels(const std::filesystem::path& folder);

/// One entry of the saved-level list: plays its level or opens it in the editor. An entry
/// whose file is damaged shows why, greyed, and offers neither.
class ButtonSelectLevel final : public engine::Component {
 public:
  SavedLevel level;
  engine::Ref<engine::Text> label;
  engine::Ref<engine::Text> reason;
  engine::Ref<engine::Button> play;
  engine::Ref<engine::Button> edit;

  /// Shows `saved` in the entry.
  void Show(SavedLevel saved);
  /// Makes this the selected level and hosts it: the session goes through the lobby to the
  /// scene with build index 2, which builds it.
  void Select();
  /// Opens the level in the editor.
  void Edit();
};

/// The list of saved levels, filled once when it wakes; it keeps the level chosen last
/// across scene loads, for the scene that builds it.
class LevelSelector final : public engine::Component {
 public:
  const engine::Prefab* levelSelectorBtnPrefab = nullptr;
  engine::Ref<engine::Transform> levelList;
  /// The saved level chosen last: its document, display name and file text (which the host
  /// sends to every client as it is).
  Level selectedLevel;
  std::string selectedName;
  std::string selectedText;

  /// The last selector that woke up, or nullptr.
  static LevelSelector* Instance(engine::World& world);
  /// Makes the saved level the selected one (with a selector of its own when none is
  /// there) and hosts it as Select does; false, with the reason, when it cannot be hosted.
  static bool HostSavedLevel(engine::World& world, const SavedLevel& saved, std::string& error);
  /// Reads the file and hosts it; false, with the reason, when it cannot be read or hosted.
  static bool HostLevelFile(engine::World& world, const std::filesystem::path& file,
                            std::string& error);

  void Awake() override;
};

/// In the editor: hosts the level it has just saved for Play, as a saved level chosen from
/// the list is hosted.
class PlayEditedLevel final : public engine::Component {
 public:
  void Play();
};

}  // namespace vendle
