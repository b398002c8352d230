#include "game/session/screen_notice.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace vendle {

namespace {
struct NoticeStatics {
  engine::Ref<ScreenNotice> notice;
};
}  // namespace

void ScreenNotice::Show(engine::World& world, const std::string& message) {
  ScreenNotice* notice = engine::PerWorld<NoticeStatics>::Get(world).notice.get();
  if (!notice) return;
  if (notice->text) notice->text->text = message;
  notice->until_ = world.time().unscaledTime + kSeconds;
  if (notice->panel) notice->panel->SetActive(true);
}

bool ScreenNotice::shown() const {
  return world().time().unscaledTime < until_;
}

void ScreenNotice::Awake() {
  engine::PerWorld<NoticeStatics>::Get(world()).notice.Reset(this);
}

void ScreenNotice::Update() {
  if (panel) panel->SetActive(shown());
}

}  // namespace vendle
