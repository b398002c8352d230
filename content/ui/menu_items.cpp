/*
 * Builds the rows of the menu's lists and the title screen's explosion as templates.
 * RegisterMenuItems ties each name to a builder, which fills the root object it is handed. A row's
 * builder adds a session component, creates the texts and binds clicks to that component's
 * methods; the level rows also store pointers to their texts in it, so the lists can fill them in
 * later.
 */
#include "content/ui/menu_items.h"

#include "content/ui/theme.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/session/join_server_btn.h"
#include "game/session/level_select_start_server.h"
#include "game/session/level_selector.h"

namespace content {

namespace {

namespace ui = engine::ui;
using engine::TextAlign;

// Must stay longer than the sparks' 1.1 second lifetime, or the burst is cut off while still
// visible.
constexpr float kExplosionLifetime = 2.5f;

// A list row: the whole row is one themed button without a caption of its own.
engine::Button& Row(engine::GameObject& root) {
  // Sets only the height; the width delta stays zero.
  root.AddComponent<engine::RectTransform>().sizeDelta = {0, theme::kRowHeight};
  engine::Button& button = root.AddComponent<engine::Button>();
  theme::StyleButton(button, true);
  return button;
}

engine::Text& RowText(engine::GameObject& root, const char* name, const char* text, ui::Box box,
                      TextAlign align, float size) {
  // Gives every row text the same colour and a single line, so a long name cannot wrap into the
  // text below. Callers that want another colour set it on the returned label.
  engine::Text& label = ui::CreateText(root.transform(), name, text, box, size, align);
  label.color = theme::kText;
  label.wrap = false;
  return label;
}

void BuildLevelItem(engine::GameObject& root) {
  engine::Button& button = Row(root);
  auto& entry = root.AddComponent<vendle::LevelSelectStartServer>();
  entry.id = &RowText(root, "Id", "#00", {{0, 0.5f}, {24, 11}, {420, 32}}, TextAlign::kLeft,
                      theme::kBodySize);
  entry.title = &RowText(root, "Title", "", {{0, 0.5f}, {24, -15}, {420, 26}}, TextAlign::kLeft,
                         theme::kSmallSize);
  entry.title->color = theme::kMutedText;
  // The label and the record share one box, so the component can handle both through its best
  // pointer. Their widths, 90 and 200, fit side by side in 300 with 10 to spare.
  engine::GameObject& best =
      ui::CreateBox(root.transform(), "Best", {{1, 0.5f}, {-16, 0}, {300, 48}});
  RowText(best, "Best Label", "Best", {{0, 0.5f}, {0, 0}, {90, 48}}, TextAlign::kLeft,
          theme::kSmallSize)
      .color = theme::kMutedText;
  entry.record = &RowText(best, "Record", "--:--:---", {{1, 0.5f}, {0, 0}, {200, 48}},
                          TextAlign::kRight, theme::kBodySize);
  entry.record->color = theme::kTitle;
  entry.best = &best;
  button.onClick.Add(entry, &vendle::LevelSelectStartServer::StartServerOnLevel);
}

void BuildSavedLevelItem(engine::GameObject& root) {
  // Row is not used here because the row itself is not clickable: Play and Edit are separate
  // buttons with their own actions.
  root.AddComponent<engine::RectTransform>().sizeDelta = {0, theme::kRowHeight};
  auto& entry = root.AddComponent<vendle::ButtonSelectLevel>();
  entry.label = &RowText(root, "Name", "", {{0, 0.5f}, {24, 9}, {380, 34}}, TextAlign::kLeft,
                         theme::kBodySize);
  entry.reason = &RowText(root, "Reason", "", {{0, 0.5f}, {24, -17}, {380, 22}},
                          TextAlign::kLeft, theme::kFineSize);
  entry.reason->color = theme::kWarning;
  entry.play = &theme::Button(root.transform(), "Play", "Play", {{1, 0.5f}, {-140, 0}, {120, 48}});
  entry.play->onClick.Add(entry, &vendle::ButtonSelectLevel::Select);
  // The two offsets differ by 128 for buttons 120 wide, which leaves a gap of 8 between Play and
  // Edit.
  entry.edit =
      &theme::QuietButton(root.transform(), "Edit", "Edit", {{1, 0.5f}, {-12, 0}, {120, 48}});
  entry.edit->onClick.Add(entry, &vendle::ButtonSelectLevel::Edit);
}

void BuildServerItem(engine::GameObject& root) {
  engine::Button& button = Row(root);
  auto& join = root.AddComponent<vendle::JoinServerBtn>();
  // Unlike the other rows, no pointers to these texts are stored in the component, so check for
  // lookups by object name before renaming them.
  RowText(root, "Caption", "", {{0, 0.5f}, {24, 0}, {420, 48}}, TextAlign::kLeft, theme::kBodySize);
  RowText(root, "Ping", "", {{1, 0.5f}, {-20, 0}, {140, 48}}, TextAlign::kRight, theme::kSmallSize)
      .color = theme::kMutedText;
  button.onClick.Add(join, &vendle::JoinServerBtn::Connect);
}

// A one-shot burst of sparks and smoke that removes itself.
void BuildMenuExplosion(engine::GameObject& root) {
  auto& sparks = root.AddComponent<engine::ParticleSystem>();
  sparks.loop = false;
  // With no continuous rate and no loop, all 160 particles come from the single burst.
  sparks.rateOverTime = 0;
  sparks.burstCount = 160;
  sparks.startSpeed = 7;
  sparks.startLifetime = 1.1f;
  sparks.startSize = 0.35f;
  sparks.gravity = 2;
  sparks.startColor = engine::Color::Bytes(255, 230, 140);
  // Zero alpha at the end lets the sparks fade out instead of vanishing abruptly.
  sparks.endColor = engine::Color::Bytes(120, 60, 40, 0);
  root.world().Destroy(root, kExplosionLifetime);
}

}  // namespace

// The builders are local to this source, so these names are the only way to reach them; register
// them before a menu loads one.
void RegisterMenuItems(engine::Resources& resources) {
  resources.Register(kLevelItemPrefab, BuildLevelItem);
  resources.Register(kServerItemPrefab, BuildServerItem);
  resources.Register(kSavedLevelItemPrefab, BuildSavedLevelItem);
  resources.Register(kMenuExplosionPrefab, BuildMenuExplosion);
}

}  // namespace content
