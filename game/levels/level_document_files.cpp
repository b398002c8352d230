/*
 * Moves the document between its live pieces and its files: named levels in the levels folder and
 * one autosave in the data folder. Saving writes what CaptureLevel returns; loading checks the
 * name, the text and the templates before Replace touches the open level. After a successful save
 * or load, saved_ is captured again as the state that unsaved() compares with. autosaveDue_ holds
 * the time of the next autosave and is negative when none is due.
 */
#include <algorithm>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/levels/level_document.h"
#include "game/levels/level_files.h"
#include "game/levels/level_objects.h"

namespace vendle {

std::optional<std::string> LevelDocument::Save(std::string_view typedName) {
  if (std::optional<std::string> refused = RefusedLevelName(typedName)) {
    world_.log().Error("Level not saved: " + *refused);
    return *refused + " Nothing was saved.";
  }
  std::string error;
  std::string fileName = LevelFileName(typedName);
  const std::filesystem::path file = LevelsFolder(world_) / fileName;
  std::error_code missing;
  // Asked before writing, so that a failure message can tell whether an earlier file is there.
  const bool earlier = std::filesystem::exists(file, missing);
  if (!WriteLevelFile(file, CaptureLevel(), error)) {
    world_.log().Error(error);
    return error + (earlier ? "; the earlier file is kept." : "; nothing was saved.");
  }
  // typedName may be a view into fileName_, as when Play saves under the current name, so it must
  // not be read from here on.
  fileName_ = std::move(fileName);
  saved_ = Capture();
  DiscardAutosave();  // the work is in a level file now
  return std::nullopt;
}

std::optional<std::string> LevelDocument::Load(std::string_view fileName) {
  auto fail = [&](std::string reason) {
    world_.log().Error(reason);
    return reason;
  };
  if (std::optional<std::string> refused = RefusedLevelName(fileName)) return fail(*refused);
  std::string error;
  std::optional<Level> level = ReadLevelFile(LevelsFolder(world_) / fileName, error);
  if (!level) return fail(error);
  // A level is built whole or not at all: the one open stays until every template is known.
  if (std::optional<std::string> missing = MissingTemplate(world_.resources(), *level)) {
    return fail("Could not load " + std::string(fileName) + ": it holds " + *missing +
                "; the level open stays.");
  }
  // A link that cannot be made is reported through linkFailures() and does not fail the load.
  // Replace marks an edit, so the next Commit makes the load a step that Undo can take back.
  Replace(*level);
  fileName_ = fileName;
  // Captured only after Replace, which gives the pieces new ids.
  saved_ = Capture();
  return std::nullopt;
}

bool LevelDocument::SavedLevelExists(std::string_view fileName) const {
  std::error_code error;
  // The name is tested first, so a refused one is not looked up on disk; DeleteSavedLevel relies
  // on this too.
  return !RefusedLevelName(fileName) &&
         std::filesystem::is_regular_file(LevelsFolder(world_) / fileName, error);
}

std::vector<std::filesystem::path> LevelDocument::SavedLevelsNewestFirst() const {
  std::vector<std::filesystem::path> files = ListSavedLevels(LevelsFolder(world_));
  std::error_code error;
  // A file whose time cannot be read counts as the oldest and goes last; equal times keep the
  // order of ListSavedLevels.
  std::stable_sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
    return std::filesystem::last_write_time(a, error) > std::filesystem::last_write_time(b, error);
  });
  return files;
}

bool LevelDocument::DeleteSavedLevel(std::string_view fileName) {
  std::error_code error;
  return SavedLevelExists(fileName) &&
         std::filesystem::remove(LevelsFolder(world_) / fileName, error);
}

// ---- autosave ----

std::filesystem::path LevelDocument::AutosaveFile() const {
  return world_.dataFolder() / "editor-autosave.json";
}

bool LevelDocument::HasAutosave() const {
  std::error_code missing;
  if (!std::filesystem::exists(AutosaveFile(), missing)) return false;
  std::string ignored;
  // Reading the whole file keeps one that does not parse from being offered.
  std::optional<Level> autosaved = ReadLevelFile(AutosaveFile(), ignored);
  return autosaved && !autosaved->levelObjects.empty();
}

bool LevelDocument::RestoreAutosave() {
  std::string error;
  std::optional<Level> level = ReadLevelFile(AutosaveFile(), error);
  if (!level) {
    world_.log().Error(error);
    return false;
  }
  if (std::optional<std::string> missing = MissingTemplate(world_.resources(), *level)) {
    world_.log().Error("Could not restore " + AutosaveFile().string() + ": it holds " + *missing);
    return false;
  }
  // fileName_ and saved_ stay as they were, so unsaved() still compares with the last save or
  // load.
  Replace(*level);
  return true;
}

void LevelDocument::DiscardAutosave() {
  autosaveDue_ = -1;
  std::error_code ignored;
  std::filesystem::remove(AutosaveFile(), ignored);
}

void LevelDocument::AutosaveIfDue() {
  if (autosaveDue_ < 0 || world_.time().time < autosaveDue_) return;
  Level current = CaptureLevel();
  if (current.levelObjects.empty()) return DiscardAutosave();
  // Cleared before writing, so a failed write waits for the next step instead of being tried again
  // each frame.
  autosaveDue_ = -1;
  std::string error;
  if (!WriteLevelFile(AutosaveFile(), current, error)) world_.log().Warning(error);
}

}  // namespace vendle
