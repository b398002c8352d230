/*
 * Stores its message as the network manager's failure, then loads the menu scene, unless the
 * manager or scene name is missing.
 */
#include "game/session/scene_placeholder.h"

#include "engine/core/world.h"
#include "game/session/vendle_network_manager.h"

namespace vendle {

void ScenePlaceholder::Start() {
  VendleNetworkManager* manager = VendleNetworkManager::Instance(world());
  if (!manager || manager->menuScene.empty()) return;
  manager->failure = message;
  world().scenes().LoadScene(manager->menuScene);
}

}  // namespace vendle
