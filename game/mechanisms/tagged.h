#pragma once

#include <cstdint>

#include "engine/net/network_behaviour.h"

namespace engine {
class NetworkIdentity;
}

namespace vendle {

/// Who tagged this object, for a game of tag: replicated only, no rule of the game sets it.
class Tagged final : public engine::NetworkBehaviour {
 public:
  /// The tagger's network id, 0 for none; kept as the id so that an object spawned after
  /// the value arrived still resolves.
  SyncVar<uint32_t> tagger{this};

  /// The tagger's copy on this peer, or nullptr (none, or not spawned here).
  engine::NetworkIdentity* Tagger() const;
};

}  // namespace vendle
