/*
 * Shows a short message and hides it again after a deadline. Awake registers the component as the
 * World's notice, Show looks it up and sets text and deadline, and Update switches the panel off
 * once that has passed.
 */
#include "game/session/screen_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/world_instance.h"
#include "engine/ui/text.h"

namespace vendle {

void ScreenNotice::Show(engine::World& world, const std::string& message) {
  ScreenNotice* notice = engine::WorldInstance<ScreenNotice>::Of(world);
  if (!notice) return;
  if (notice->text) notice->text->text = message;
  // A new message replaces the old one and starts the full time again.
  notice->until_ = world.time().unscaledTime + kSeconds;
  if (notice->panel) notice->panel->SetActive(true);
}

bool ScreenNotice::shown() const {
  return world().time().unscaledTime < until_;
}

void ScreenNotice::Awake() {
  engine::WorldInstance<ScreenNotice>::Register(*this);
}

void ScreenNotice::Update() {
  if (panel) panel->SetActive(shown());
}

}  // namespace vendle
