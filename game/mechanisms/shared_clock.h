#pragma once

#include <cstdint>

#include "engine/net/network_behaviour.h"

namespace engine {
class World;
}

namespace vendle {

/// The level's clock that every peer shares: seconds since the server loaded the level. The
/// server's reading travels with the spawn (so a late joiner starts in step) and again every
/// `kRefreshSeconds`; a client eases its own reading towards the latest one, allowing for half
/// the round trip. Mechanisms that move on every peer read `SharedClock::Now` instead of
/// their peer's own clock, so they stand where the server has them.
class SharedClock final : public engine::NetworkBehaviour {
 public:
  /// Seconds between the server's refreshes of its reading.
  static constexpr double kRefreshSeconds = 1;
  /// A client further off the server's reading than this jumps to it instead of easing.
  static constexpr double kSnapSeconds = 0.25;
  /// Seconds over which a client works off a smaller difference.
  static constexpr double kEaseSeconds = 1;
  /// The latest reading a client accepts: a century, in microseconds.
  static constexpr uint64_t kLongestMicros = uint64_t{100} * 365 * 24 * 3600 * 1000000;

  /// The shared time of `world` in seconds: its level's clock, or the World's own game clock
  /// where the level has none (a single player's scene). Inside a physics step, the time of
  /// that step.
  static double Now(engine::World& world);

  /// This clock's reading in seconds.
  double now() const;
  /// Whether this peer's reading follows the server's (always true on the server).
  bool inStep() const;

  void Awake() override;
  void OnStartClient() override;
  void Update() override;

 private:
  void Publish();
  void TakeReading();
  void Follow();

  /// The server's reading in microseconds.
  SyncVar<uint64_t> serverMicros_{this, 0, {0, kLongestMicros}};
  /// The World's game clock at this clock's zero.
  double epoch_ = 0;
  /// Where a client's epoch is heading: the latest reading's.
  double targetEpoch_ = 0;
  double lastRefresh_ = 0;
  bool inStep_ = false;
  uint64_t lastSeen_ = 0;
};

}  // namespace vendle
