#pragma once

#include "engine/net/network_behaviour.h"

namespace vendle {

/// Removes its object from the game, on the server and on every client, `delay` seconds after
/// a level event asks for it. Each request starts a wait of its own; the first to end removes
/// the object, which ends the others.
class Actioner final : public engine::NetworkBehaviour {
 public:
  /// Seconds between a request and the removal.
  float delay = 0;

  /// The request; only the server's copy acts on it.
  void Destroy();

 private:
  engine::Sequence RemoveAfterDelay();
};

}  // namespace vendle
