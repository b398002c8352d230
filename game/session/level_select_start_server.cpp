/*
 * Passes the entry's own level to the network manager; without a manager the click does nothing.
 */
#include "game/session/level_select_start_server.h"

#include "game/session/vendle_network_manager.h"

namespace vendle {

void LevelSelectStartServer::StartServerOnLevel() {
  if (VendleNetworkManager* manager = VendleNetworkManager::Instance(world()))
    manager->HostLevel(level);
}

}  // namespace vendle
