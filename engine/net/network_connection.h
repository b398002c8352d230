#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/ref.h"
#include "engine/net/frame.h"
#include "engine/net/malformed_tally.h"
#include "engine/net/receive_budget.h"

namespace engine {

class NetworkIdentity;

/// The server's view of one client: its id (0 is the host's own client), whether it has
/// shaken hands and loaded the scene, and its player object.
class NetworkConnection {
 public:
  NetworkConnection(int connectionId, bool isLocal, size_t maxFrameSize)
      : connectionId_(connectionId), isLocal_(isLocal), batch_(maxFrameSize) {}

  int connectionId() const { return connectionId_; }
  bool isLocal() const { return isLocal_; }
  bool isReady() const { return ready_; }
  bool isAuthenticated() const { return authenticated_; }
  NetworkIdentity* identity() const { return player_.get(); }
  /// The server closed it because it fell silent for NetworkServer::silenceTimeout.
  bool timedOut() const { return timedOut_; }
  /// Its malformed messages and refused calls.
  const MalformedTally& malformed() const { return malformed_; }

 private:
  friend class NetworkServer;

  int connectionId_;
  bool isLocal_;
  bool ready_ = false;
  bool authenticated_ = false;
  bool closing_ = false;
  // The scene document still to send from this offset; none while not sending.
  std::optional<size_t> documentSent_;
  bool timedOut_ = false;
  Ref<NetworkIdentity> player_;
  FrameBatcher batch_;
  double openedAt_ = 0;  // unscaled game time
  double lastHeardAt_ = 0;  // unscaled game time of the last frame received
  // Malformed messages and refused calls, and which of them were logged lately.
  MalformedTally malformed_;
  // What it may still send, against the server's receive rate.
  ReceiveBudget budget_{ReceiveRate{}};
};

}  // namespace engine
