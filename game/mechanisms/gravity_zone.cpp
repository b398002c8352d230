#include "game/mechanisms/gravity_zone.h"

#include <algorithm>

#include "engine/physics/collider2d.h"
#include "game/mechanisms/gravity.h"
#include "game/player/character_controller2d.h"

namespace vendle {

void GravityZone::OnTriggerEnter2D(engine::Collider2D& other) {
  // Only a figure's main body carries the ground mover.
  if (auto* figure = other.GetComponent<CharacterController2D>()) figures_.emplace_back(figure);
}

void GravityZone::OnTriggerExit2D(engine::Collider2D& other) {
  auto* figure = other.GetComponent<CharacterController2D>();
  auto found = std::find(figures_.begin(), figures_.end(), figure);
  if (found != figures_.end()) figures_.erase(found);
}

void GravityZone::FixedUpdate() {
  // A body that went (a respawn) leaves no exit behind.
  std::erase_if(figures_, [](const engine::Ref<CharacterController2D>& f) { return !f; });
  Gravity* zone = gravity.get();
  bool weightless = !figures_.empty();
  if (zone && zone->enabled() != weightless) zone->SetEnabled(weightless);
}

}  // namespace vendle
