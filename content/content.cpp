/*
 * Prepares a World for the game's content: it sets up layer collisions, then fills the World's
 * resources with templates and adds the scenes. Templates are later loaded from those resources by
 * name, so Install has to run before anything is built from them.
 */
#include "content/content.h"

#include "content/player/player_template.h"
#include "content/player/stickman.h"
#include "content/prefabs/environment.h"
#include "content/prefabs/hazards.h"
#include "content/prefabs/level_prefabs.h"
#include "content/prefabs/blades.h"
#include "content/prefabs/bots.h"
#include "content/prefabs/cannons.h"
#include "content/prefabs/mechanisms.h"
#include "content/prefabs/progress.h"
#include "content/prefabs/trebuchets.h"
#include "content/prefabs/weapons.h"
#include "content/scenes/scenes.h"
#include "content/ui/menu_items.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "game/common/layers.h"

namespace content {

void Install(engine::World& world) {
  // The matrix is applied to this World's own Physics2D, so a second World needs its own Install.
  vendle::ApplyCollisionMatrix(world.Get<engine::Physics2D>());
  RegisterStickman(world.resources());
  RegisterPlayer(world.resources());
  RegisterBots(world.resources());
  RegisterLevelPrefabs(world.resources());
  RegisterLevelEditorParts(world.resources());
  RegisterMechanisms(world.resources());
  RegisterProgress(world.resources());
  RegisterEnvironment(world.resources());
  RegisterMenuItems(world.resources());
  RegisterWeapons(world.resources());
  RegisterCannons(world.resources());
  RegisterTrebuchets(world.resources());
  RegisterBlades(world.resources());
  RegisterHazards(world.resources());
  RegisterScenes(world);
}

}  // namespace content
