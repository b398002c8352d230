/*
 * Maps typed names to files in the levels folder, lists what is saved there, and moves a level
 * between memory and disk. Writing passes the record through SerializeLevel to an atomic
 * whole-file write; reading takes a size-capped read and hands the text to ParseLevel.
 * LevelFileName does no checking of its own, so a typed name has to pass RefusedLevelName before
 * it becomes a path.
 */
#include "game/levels/level_files.h"

#include <algorithm>
#include <system_error>

#include "engine/core/data_folder.h"
#include "engine/core/utf8.h"
#include "engine/core/world.h"

namespace vendle {

namespace {

constexpr std::string_view kLevelExtension = ".json";

}  // namespace

std::filesystem::path LevelsFolder(const engine::World& world) {
  return world.dataFolder() / "Levels";
}

std::string LevelFileName(std::string_view typedName) {
  std::string name(typedName);
  std::replace(name.begin(), name.end(), ' ', '_');
  return name + std::string(kLevelExtension);
}

std::optional<std::string> RefusedLevelName(std::string_view name) {
  if (name.empty()) return "Type a name first.";
  if (name.front() == '.') return "A name cannot start with \".\".";
  if (name.find("..") != std::string_view::npos) return "A name cannot contain \"..\".";
  for (char c : name) {
    if (c == '/' || c == '\\') return "A name cannot contain \"/\" or \"\\\".";
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there, so
    // below 0x20, and accented names would be refused.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return "A name cannot contain control characters.";
    }
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> ListSavedLevels(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The error_code overloads keep a missing folder from throwing: the loop body does not run and
  // the list comes back empty.
  for (auto it = std::filesystem::directory_iterator(folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::string path = it->path().string();
    if (it->is_regular_file(error) && path.ends_with(kLevelExtension)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string LevelDisplayName(std::string_view path) {
  size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  // Searches from the start again after each cut, because a cut can join a new match: ".js.jsonon"
  // becomes ".json", then nothing.
  for (size_t at; (at = name.find(kLevelExtension)) != std::string::npos;) {
    name.erase(at, kLevelExtension.size());
  }
  return name;
}

bool WriteLevelFile(const std::filesystem::path& file, const Level& level, std::string& error) {
  std::string cause;
  if (engine::WriteWholeFileAtomically(file, SerializeLevel(level), cause)) return true;
  error = "Could not write " + file.string() + ": " + cause;
  return false;
}

std::optional<Level> ReadLevelFile(const std::filesystem::path& file, std::string& error) {
  std::string cause;
  std::optional<std::string> text = engine::ReadRegularFile(file, kMaxLevelFileBytes, cause);
  if (!text) {
    error = "Could not read " + file.string() + ": " + cause;
    return std::nullopt;
  }
  std::string reason;
  std::optional<Level> level = ParseLevel(*text, reason);
  if (!level) error = "Could not load " + file.string() + ": " + ShownText(reason, kShownReasonLength);
  return level;
}

std::string ShownText(std::string_view text, size_t maxCodePoints) {
  if (engine::Utf8Length(text) <= maxCodePoints) return std::string(text);
  // The ellipsis counts as one code point: 41 code points under a limit of 40 become 39 and the
  // ellipsis.
  return engine::Utf8Truncate(text, maxCodePoints - 1) + "\u2026";
}

}  // namespace vendle
