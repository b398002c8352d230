/*
 * Builds the level banner as a canvas holding one translucent plate with two centred lines of
 * text. The texts start empty; the LevelBanner component on the canvas receives pointers to the
 * plate and both texts, and is the one to work with them afterwards.
 */
#include "content/ui/level_banner_panel.h"

#include "content/ui/theme.h"
#include "engine/core/world.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "game/session/level_banner.h"

namespace content {

namespace {
// Over the world and the touch overlay, under the pause menu and the results.
constexpr int kBannerCanvasOrder = 15;
constexpr engine::Color kPlate = engine::Color::Bytes(20, 25, 38, 170);
}  // namespace

void BuildLevelBanner(engine::World& world) {
  engine::GameObject& canvas = engine::ui::CreateCanvas(world, "Level Banner", kBannerCanvasOrder);
  auto& banner = canvas.AddComponent<vendle::LevelBanner>();
  engine::Panel& plate = engine::ui::CreatePanel(canvas.transform(), "Plate",
                                                 {{0.5f, 1}, {0, -100}, {620, 120}}, kPlate);
  plate.cornerRadius = theme::kCorner;
  // The banner's canvas lies over the touch overlay, so the plate must not catch touches meant for
  // the controls beneath it.
  plate.raycastTarget = false;
  banner.plate = &plate;
  engine::Text& caption = engine::ui::CreateText(plate.transform(), "Caption", "",
                                                 {{0.5f, 1}, {0, -14}, {600, 30}},
                                                 theme::kSmallSize, engine::TextAlign::kCenter);
  caption.color = theme::kTitle;
  banner.caption = &caption;
  // Parented to the plate like the caption, so both lines move with it.
  engine::Text& title = engine::ui::CreateText(plate.transform(), "Title", "",
                                               {{0.5f, 1}, {0, -54}, {600, 56}},
                                               theme::kHeadingSize + 10, engine::TextAlign::kCenter);
  title.color = theme::kText;
  banner.title = &title;
}

}  // namespace content
