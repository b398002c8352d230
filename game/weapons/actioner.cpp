/*
 * On the server, waits for the delay, or one frame without one, then destroys the object through
 * NetworkServer.
 */
#include "game/weapons/actioner.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/net/network_server.h"

namespace vendle {

void Actioner::Destroy() {
  if (!isServer()) return;
  StartSequence(RemoveAfterDelay());
}

engine::Sequence Actioner::RemoveAfterDelay() {
  if (delay > 0) {
    co_await engine::WaitSeconds{delay};
  } else {
    co_await engine::NextFrame{};
  }
  // Another wait may already have requested its removal.
  if (!gameObject().destroyRequested()) {
    world().Get<engine::NetworkServer>().Destroy(gameObject());
  }
}

}  // namespace vendle
