/*
 * Sets up the network session on the first visit and only loads the menu on later ones, when the
 * singleton already is a VendleNetworkManager. The first visit loads no scene itself; it just
 * tells the manager which scenes to use.
 */
#include "content/player/player_template.h"
#include "content/scenes/scenes.h"
#include "content/ui/screen_overlay.h"
#include "engine/core/world.h"
#include "engine/net/tcp_transport.h"
#include "game/session/network_discovery.h"
#include "game/session/server_address.h"
#include "game/session/vendle_network_manager.h"

namespace content {

void BuildBoot(engine::World& world) {
  // The session object outlives every scene: coming back here makes no second one.
  if (dynamic_cast<vendle::VendleNetworkManager*>(engine::NetworkManager::singleton(world))) {
    world.scenes().LoadScene(kMenuScene);
    return;
  }
  engine::GameObject& session = world.CreateObject("Network Manager");
  session.AddComponent<engine::TcpTransport>().port = vendle::kDefaultGamePort;
  auto& discovery = session.AddComponent<vendle::NetworkDiscovery>();
  auto& manager = session.AddComponent<vendle::VendleNetworkManager>();
  // Discovery sits on the same object as the manager, so the pointer stays valid for as long as
  // the manager exists.
  manager.discovery = &discovery;
  manager.menuScene = kMenuScene;
  manager.offlineScene = kMenuScene;
  manager.onlineScene = kLobbyScene;
  manager.playerPrefab = world.resources().Load(kPlayerPrefab);
  BuildScreenOverlay(world);
}

}  // namespace content
