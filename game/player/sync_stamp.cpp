/*
 * Times how long a message relayed by the server takes between two clients. The owner's steady
 * clock reading goes up as a command and back down as a client call, and a receiving client adds
 * the difference to its world's delays.
 */
#include "game/player/sync_stamp.h"

#include <chrono>

#include "engine/core/world.h"
#include "game/player/player.h"

namespace vendle {

namespace {

uint64_t SteadyMicroseconds() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

// Runs after the Player's own step, which sent this step's sync.
void SyncStamp::FixedUpdate() {
  if (!isLocalPlayer() || !world().Get<SyncStamps>().send) return;
  Player* player = GetComponent<Player>();
  if (!player || !player->HasBody()) return;
  // Counting before the test puts the first stamp on the fifth counted step, not the first.
  if (++syncs_ % kSyncsPerStamp == 0) cmdStamp(*this, SteadyMicroseconds());
}

void SyncStamp::CmdStamp(uint64_t sentAt) {
  rpcStamp(*this, sentAt);
}

void SyncStamp::RpcStamp(uint64_t sentAt) {
  if (isLocalPlayer() || isServer()) return;
  uint64_t now = SteadyMicroseconds();
  if (sentAt > now) return;  // another machine's clock
  // The check above keeps this unsigned difference from wrapping round to a huge delay.
  world().Get<SyncStamps>().delays.Add(static_cast<double>(now - sentAt) * 1e-6);
}

const engine::Command<&SyncStamp::CmdStamp> SyncStamp::cmdStamp{"SyncStamp", "CmdStamp", {{}}};
const engine::ClientCall<&SyncStamp::RpcStamp> SyncStamp::rpcStamp{"SyncStamp", "RpcStamp", {{}}};

}  // namespace vendle
