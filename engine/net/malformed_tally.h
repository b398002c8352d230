#pragma once

#include <cstdint>

#include "engine/core/log_rate_limit.h"

namespace engine {

/// A peer's malformed messages: how many arrived in the current second, and which of them to
/// log, each kind at most once a second (a flood writes a line a second, not one a message).
/// A kind is a message type, or one of the kinds below.
class MalformedTally {
 public:
  /// A frame that does not split into messages.
  static constexpr int kBrokenFrame = 256;
  /// A command for an object the sender does not own.
  static constexpr int kNotOwner = 257;
  /// A call refused by its limits, one kind for each call.
  static constexpr int RefusedCall(uint16_t callId) { return kRefusals | callId; }
  /// A state or spawn refused by the limits of a value in it, one kind for each message type.
  static constexpr int RefusedValue(uint8_t type) { return kRefusals | 1 << 16 | type; }

  /// Counts one message of `kind` at `now` (seconds); true when it is to be logged.
  bool Count(int kind, double now);
  /// True when a line of `kind` that is not counted may be logged at `now`.
  bool AllowLog(int kind, double now) { return logs_.Allow(kind, now); }
  /// Messages counted in the current second.
  int count() const { return count_; }
  /// Calls, states and spawns refused by their limits so far.
  int refused() const { return refused_; }

 private:
  static constexpr int kRefusals = 1 << 20;

  double since_ = 0;
  int count_ = 0;
  int refused_ = 0;
  LogRateLimit logs_;
};

}  // namespace engine
