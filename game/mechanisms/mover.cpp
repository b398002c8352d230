#include "game/mechanisms/mover.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"

namespace vendle {

namespace {

// A drift is part of the level's motion: it stands still with the physics (the editor's
// stopped level).
bool LevelMoves(engine::World& world) {
  return world.Get<engine::Physics2D>().autoSimulation;
}

}  // namespace

void Mover::Update() {
  if (!LevelMoves(world())) return;
  transform().Translate(direction * world().time().deltaTime);
}

void Spinner::Update() {
  if (!LevelMoves(world())) return;
  float dt = world().time().deltaTime;
  transform().Rotate(speed * dt + offset * dt);
}

}  // namespace vendle
