#include "game/mechanisms/checkpoint.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/mechanisms/figure_part.h"
#include "game/player/spawnpoint.h"

namespace vendle {

void Checkpoint::OnTriggerEnter2D(engine::Collider2D& other) {
  // Reached once: a second pelvis changes nothing and sends nothing.
  if (!isServer() || active || !IsPlayersPelvis(other.gameObject())) return;
  if (auto* spawnpoint = GetComponent<Spawnpoint>()) spawnpoint->active = true;
  active = true;
}

void Checkpoint::FixedUpdate() {
  if (engine::SpriteRenderer* sprite = marker.get()) {
    sprite->color = active ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
  }
  // The colour holds until `active` changes.
  world().Suspend(*this);
  world().ResumeOn(*this, *this);
}

}  // namespace vendle
