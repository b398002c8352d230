#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/levels/level.h"

namespace engine {
class World;
}

namespace vendle {

/// The folder of saved levels: the persistent data folder followed by "/Levels/".
std::filesystem::path LevelsFolder(const engine::World& world);

/// The file name a typed level name is saved under: every space turned into "_", then
/// ".json" appended; nothing else changes ("a.json" gives "a.json.json").
std::string LevelFileName(std::string_view typedName);

/// Why a typed name cannot name a file directly inside the levels folder (empty, a "/" or
/// "\", "..", a NUL or other control character, or a leading "."); nullopt when it can.
std::optional<std::string> RefusedLevelName(std::string_view name);

/// The saved levels: every regular file directly in the folder whose name ends with exactly
/// ".json" (case-sensitive), ordered by name.
std::vector<std::filesystem::path> ListSavedLevels(const std::filesystem::path& folder);

/// The name a saved level is shown under: the text after the last "/" of its path with every
/// ".json" removed (underscores stay).
std::string LevelDisplayName(std::string_view path);

/// Writes the level as the whole file through a temporary file in the same folder, creating
/// the folder first; false with the reason when it fails, and an earlier file is then intact.
bool WriteLevelFile(const std::filesystem::path& file, const Level& level, std::string& error);

/// Text from a file as a message or the log shows it: at most `maxCodePoints` code points,
/// with "…" where it was cut (a name in a file may be megabytes long).
std::string ShownText(std::string_view text, size_t maxCodePoints);
inline constexpr size_t kShownNameLength = 40;
inline constexpr size_t kShownReasonLength = 160;

/// Reads and parses a whole level file; nullopt with a reason naming the file when it fails.
std::optional<Level> ReadLevelFile(const std::filesystem::path& file, std::string& error);

}  // namespace vendle
