/*
 * Lays out the common opening of an arena; Sky gets the same colour twice, which is what makes it
 * even.
 */
#include "content/scenes/arena.h"

#include "content/parts/arena_parts.h"
#include "content/parts/scenery.h"
#include "content/player/player_template.h"

namespace content {

void BeginArena(engine::World& world, engine::Color sky, engine::Color earth, float earthWidth) {
  BuildCameraHolder(world);
  BuildTouchOverlay(world);
  scenery::Sky(world, sky, sky);
  Earth(world, earthWidth, earth);
}

}  // namespace content
