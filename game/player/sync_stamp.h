#pragma once

#include <cstdint>

#include "engine/core/duration_histogram.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/remote_call.h"

namespace engine {
class World;
}

namespace vendle {

/// On a player's object, after its Player: when switched on (`SyncStamps::send`, the soak
/// tool's clients), the owner follows every fifth sync with its steady clock in microseconds,
/// and the server relays the stamp right behind the sync it relayed. Every other client adds
/// the time the stamp took to reach it to `SyncStamps::delays`. The steady clock is shared by
/// the processes of one machine only, so the delays mean something there only.
class SyncStamp final : public engine::NetworkBehaviour {
 public:
  static constexpr int kSyncsPerStamp = 5;

  void CmdStamp(uint64_t sentAt);
  void RpcStamp(uint64_t sentAt);
  static const engine::Command<&SyncStamp::CmdStamp> cmdStamp;
  static const engine::ClientCall<&SyncStamp::RpcStamp> rpcStamp;

  void FixedUpdate() override;

 private:
  int syncs_ = 0;
};

/// A World's sync stamps: whether its own player sends them, and the delays it measured.
struct SyncStamps {
  bool send = false;
  engine::DurationHistogram delays;
};

}  // namespace vendle
