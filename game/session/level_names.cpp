/*
 * Finds a catalogue level or arena by any name it answers to, and prints the catalogue as text.
 * Lookup and the list of names share one table, built anew on each call, so what is printed is
 * what can be found. The numbered listing reads the level manager directly.
 */
#include "game/session/level_names.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/common/level_manager.h"
#include "game/session/main_menu.h"

namespace vendle {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts matter because tolower is undefined for negative char values.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Every name one catalogue entry answers to: scene name, caption, display name.
std::vector<std::string> NamesOf(const LevelInfo& entry, std::optional<int> levelIndex) {
  std::vector<std::string> names{entry.name};
  if (levelIndex) names.push_back(LevelCaption(*levelIndex));
  std::string display = ArenaCaption(entry.name);
  // A display name equal to the scene name or the caption is left out, so it is not listed twice.
  if (std::find(names.begin(), names.end(), display) == names.end()) names.push_back(display);
  return names;
}

struct Entry {
  LevelInfo info;
  std::vector<std::string> names;
};

std::vector<Entry> Catalogue(engine::World& world) {
  std::vector<Entry> entries;
  // Arenas go in first, so an arena wins over a level of the same name in a lookup.
  for (const LevelInfo& arena : LevelManager::Arenas(world)) entries.push_back({arena, NamesOf(arena, {})});
  const std::vector<LevelInfo>& levels = LevelManager::Levels(world);
  for (size_t i = 0; i < levels.size(); ++i)
    entries.push_back({levels[i], NamesOf(levels[i], static_cast<int>(i))});
  return entries;
}

}  // namespace

std::optional<LevelInfo> FindCatalogueEntry(engine::World& world, const std::string& name) {
  if (name.empty()) {
    // An empty name picks the first arena, or nothing when there are none.
    const auto& arenas = LevelManager::Arenas(world);
    return arenas.empty() ? std::nullopt : std::optional(arenas.front());
  }
  for (const Entry& entry : Catalogue(world)) {
    for (const std::string& known : entry.names) {
      if (SameIgnoringCase(known, name)) return entry.info;
    }
  }
  return std::nullopt;
}

std::string CatalogueListing(engine::World& world) {
  std::string text;
  auto list = [&text](const std::vector<LevelInfo>& entries, const char* kind) {
    for (size_t i = 0; i < entries.size(); ++i) {
      // Numbers start at 1 again for each kind, so a number identifies an entry only together with
      // its kind.
      text += std::to_string(i + 1) + "\t" + kind + "\t" + entries[i].name + "\t" +
              (entries[i].teams ? "teams" : "solo") + "\n";
    }
  };
  list(LevelManager::Levels(world), "level");
  list(LevelManager::Arenas(world), "arena");
  return text;
}

std::string CatalogueNames(engine::World& world) {
  std::string text;
  for (const Entry& entry : Catalogue(world)) {
    std::string line;
    // The line is empty only before the first name, which gets the indent; later names get a
    // comma.
    for (const std::string& known : entry.names) line += (line.empty() ? "  " : ", ") + ("'" + known + "'");
    text += line + "\n";
  }
  return text;
}

}  // namespace vendle
