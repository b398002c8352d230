#include "game/mechanisms/level_lamp.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace vendle {

void LevelLamp::Update() {
  engine::SpriteRenderer* sprite = lamp.get();
  if (!sprite) return;
  sprite->color = active ? on : off;
  // The colour holds until `active` changes.
  world().Suspend(*this);
  world().ResumeOn(*this, *this);
}

}  // namespace vendle
