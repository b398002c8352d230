/*
 * Looks the tagger's id up afresh on every call, so nullptr can turn into the object once it
 * spawns; a host asks its server side.
 */
#include "game/mechanisms/tagged.h"

#include "engine/core/world.h"
#include "engine/net/network_client.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_server.h"

namespace vendle {

engine::NetworkIdentity* Tagged::Tagger() const {
  uint32_t id = tagger;
  if (id == 0) return nullptr;
  if (isServer()) return world().Get<engine::NetworkServer>().FindIdentity(id);
  engine::NetworkClient* client = world().TryGet<engine::NetworkClient>();
  return client ? client->FindIdentity(id) : nullptr;
}

}  // namespace vendle
