/*
 * Hands the entry's address and port to the network manager, if there is one.
 */
#include "game/session/join_server_btn.h"

#include "game/session/vendle_network_manager.h"

namespace vendle {

void JoinServerBtn::Connect() {
  if (VendleNetworkManager* manager = VendleNetworkManager::Instance(world()))
    manager->Join(networkAddress, port);
}

}  // namespace vendle
