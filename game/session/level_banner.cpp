/*
 * Fills the banner's texts from the current level at the start, then scales their opacity by the
 * game time passed until the object switches itself off.
 */
#include "game/session/level_banner.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/panel.h"
#include "engine/ui/text.h"
#include "game/common/level_manager.h"
#include "game/session/main_menu.h"

namespace vendle {

float LevelBanner::Opacity(double seconds) const {
  if (seconds <= holdSeconds) return 1;
  // Without a fade the banner vanishes at once, and the division below never meets a zero.
  if (fadeSeconds <= 0) return 0;
  // With a hold of 3 and a fade of 1, second 3.25 gives 0.75.
  return static_cast<float>(std::clamp(1 - (seconds - holdSeconds) / fadeSeconds, 0.0, 1.0));
}

void LevelBanner::Start() {
  shownAt_ = world().time().time;
  const int index = LevelManager::LevelIndex(world());
  if (caption) {
    caption->text = index >= 0 ? "Level " + std::to_string(index + 1) : "";
    // The starting alpha is kept because Update overwrites the colour's own; scaling that again
    // each frame would compound the fade.
    captionAlpha_ = caption->color.a;
  }
  if (title) {
    title->text = ArenaCaption(LevelManager::Level(world()).name);
    titleAlpha_ = title->color.a;
  }
  if (plate) plateAlpha_ = plate->color.a;
}

void LevelBanner::Update() {
  const float opacity = Opacity(world().time().time - shownAt_);
  if (opacity <= 0) {
    gameObject().SetActive(false);
    return;
  }
  if (caption) caption->color.a = captionAlpha_ * opacity;
  if (title) title->color.a = titleAlpha_ * opacity;
  if (plate) plate->color.a = plateAlpha_ * opacity;
}

}  // namespace vendle
