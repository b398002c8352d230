/*
 * Writes the one gravity vector shared by the physics world, so the latest call wins.
 */
#include "game/mechanisms/gravity.h"

#include "engine/core/world.h"
#include "engine/physics/physics2d.h"

namespace vendle {

void Gravity::OnEnable() {
  world().Get<engine::Physics2D>().SetGravity({0, 0});
}

void Gravity::OnDisable() {
  world().Get<engine::Physics2D>().SetGravity(kStandard);
}

}  // namespace vendle
