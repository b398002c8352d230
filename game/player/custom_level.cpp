/*
 * Builds the objects of a level document into the running world, in list order, stopping at the
 * first entry without a template. The Player method supplies its own world and server flag and
 * drops the returned result, so on that path a failure shows only in the log.
 */
#include "game/player/custom_level.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/net/network_server.h"
#include "game/levels/level_objects.h"
#include "game/player/player.h"

namespace vendle {

CustomLevelBuild LoadCustomLevel(engine::World& world, const Level& level, bool onServer) {
  CustomLevelBuild build;
  for (const LevelObject& entry : level.levelObjects) {
    const engine::Prefab* prefab = GetLevelObjectGameObject(world.resources(), entry);
    if (!prefab) {
      build.failure = "The level holds \"" + entry.prefabName + "\", a piece this game does not have; " +
                      "the level is built up to it.";
      world.log().Error("No template \"" + entry.prefabName + "\" in " + kLevelPrefabFolder +
                        "; the custom level stops at entry " + std::to_string(build.entries));
      return build;
    }
    // Counted before the networked skip, so client and host counts agree. If the third entry
    // fails, entries is 2, its zero-based index.
    ++build.entries;
    if (prefab->networked && !onServer) continue;  // the host's spawn brings it
    engine::GameObject* object = SpawnLevelObject(world, entry);
    if (object && prefab->networked) world.Get<engine::NetworkServer>().Spawn(*object);
  }
  return build;
}

void Player::LoadCustomLevel(const vendle::Level& level) {
  vendle::LoadCustomLevel(world(), level, isServer());
}

}  // namespace vendle
