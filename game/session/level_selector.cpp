/*
 * Turns level files into list entries and starts sessions on them. Each file is read and parsed
 * into a SavedLevel, which holds either a document or the problem that prevents play. A list click
 * and the editor's Play both end in HostSavedLevel, which stores the level in the world's current
 * selector before it asks the network manager to host. The selector's object outlives scene loads,
 * so the scene that builds the level can still find it.
 */
#include "game/session/level_selector.h"

#include "engine/core/data_folder.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/common/level_manager.h"
#include "game/levels/level_editor.h"
#include "game/levels/level_files.h"
#include "game/session/vendle_network_manager.h"

namespace vendle {

namespace {

constexpr int kEditorBuildIndex = 1;
// How a damaged entry is greyed.
constexpr engine::Color kGreyed{0.55f, 0.57f, 0.62f, 1};

struct SelectorStatics {
  engine::Ref<LevelSelector> instance;
};

// Every exit returns a usable entry: `problem` is empty exactly when `level` holds a document.
SavedLevel ReadSavedLevel(const std::filesystem::path& file) {
  SavedLevel saved{file, LevelDisplayName(file.string()), {}, std::nullopt, {}};
  std::string cause;
  std::optional<std::string> text = engine::ReadRegularFile(file, kMaxLevelFileBytes, cause);
  if (!text) {
    saved.problem = "Cannot be read: " + cause;
    return saved;
  }
  saved.level = ParseLevel(*text, cause);
  if (!saved.level) {
    saved.problem = "Not a level: " + cause;
    return saved;
  }
  // Moved only after ParseLevel has read it; a damaged file leaves `text` empty.
  saved.text = std::move(*text);
  return saved;
}

}  // namespace

std::vector<SavedLevel> ReadSavedLevels(const std::filesystem::path& folder) {
  std::vector<SavedLevel> levels;
  for (const std::filesystem::path& file : ListSavedLevels(folder)) {
    levels.push_back(ReadSavedLevel(file));
  }
  return levels;
}

void ButtonSelectLevel::Show(SavedLevel saved) {
  level = std::move(saved);
  // Asks the member, because `saved` has already been moved from.
  const bool playable = level.level.has_value();
  if (label) {
    label->text = level.name;
    label->richText = false;
    if (!playable) label->color = kGreyed;
  }
  if (reason) {
    reason->text = level.problem;
    reason->richText = false;
  }
  if (play) play->interactable = playable;
  if (edit) edit->interactable = playable;
}

void ButtonSelectLevel::Select() {
  std::string error;
  if (!LevelSelector::HostSavedLevel(world(), level, error)) world().log().Error(error);
}

void ButtonSelectLevel::Edit() {
  if (!level.level) return;
  // The request is left with the editor before the scene load, and carries only the file name, not
  // the folder.
  LevelEditor::OpenOnStart(world(), level.file.filename().string());
  world().scenes().LoadScene(kEditorBuildIndex);
}

LevelSelector* LevelSelector::Instance(engine::World& world) {
  return engine::PerWorld<SelectorStatics>::Get(world).instance.get();
}

bool LevelSelector::HostSavedLevel(engine::World& world, const SavedLevel& saved,
                                   std::string& error) {
  if (!saved.level) {
    error = "\"" + saved.name + "\" cannot be played. " + saved.problem;
    return false;
  }
  LevelSelector* selector = Instance(world);
  if (!selector) {
    // A selector made here has no prefab or list, so its Awake only registers it and keeps it
    // across loads, without filling anything.
    world.Build([&] {
      selector = &world.CreateObject("Level Selector").AddComponent<LevelSelector>();
    });
  }
  // Set before hosting starts; the level stays selected even when a check below fails.
  selector->selectedLevel = *saved.level;
  selector->selectedName = saved.name;
  selector->selectedText = saved.text;
  std::optional<engine::Scene> scene = world.scenes().FindByIndex(kCustomLevelBuildIndex);
  VendleNetworkManager* manager = VendleNetworkManager::Instance(world);
  if (!scene || !manager) {
    error = "This game has no scene to play a saved level in.";
    return false;
  }
  // Every saved level shares this one scene, so the scene name cannot tell them apart and the
  // display name is passed beside it.
  if (!manager->HostLevel({scene->name, false, false}, saved.name)) {
    error = manager->failure;
    return false;
  }
  return true;
}

bool LevelSelector::HostLevelFile(engine::World& world, const std::filesystem::path& file,
                                  std::string& error) {
  SavedLevel saved = ReadSavedLevel(file);
  // Returns early so that the message names the full path; HostSavedLevel would give only the
  // display name.
  if (!saved.level) {
    error = file.string() + ": " + saved.problem;
    return false;
  }
  return HostSavedLevel(world, saved, error);
}

void PlayEditedLevel::Play() {
  LevelEditor* editor = LevelEditor::Instance(world());
  if (!editor) return;
  std::string error;
  // Play reads the file on disk, not the editor's document, so the level must be saved first.
  std::filesystem::path file = LevelsFolder(world()) / editor->document().fileName();
  if (!LevelSelector::HostLevelFile(world(), file, error)) world().log().Error(error);
}

void LevelSelector::Awake() {
  // A selector that wakes later replaces this one as the current instance.
  engine::PerWorld<SelectorStatics>::Get(world()).instance.Reset(this);
  if (levelSelectorBtnPrefab && levelList) {
    for (SavedLevel& saved : ReadSavedLevels(LevelsFolder(world()))) {
      engine::GameObject& entry = world().Instantiate(*levelSelectorBtnPrefab, levelList.get());
      if (auto* button = entry.GetComponent<ButtonSelectLevel>()) button->Show(std::move(saved));
    }
  }
  // Marks the root object, so the parents of this component survive the load together with it.
  world().DontDestroyOnLoad(transform().root()->gameObject());
}

}  // namespace vendle
