#pragma once

#include <cstdint>
#include <map>

namespace engine {

/// A peer's malformed messages: how many arrived in the current second, and which of them to
/// log, each kind at most once a second (a flood writes a line a second, not one a message).
/// A kind is a message type, or one of the kinds below.
class MalformedTally {
 public:
  /// A frame that does not split into messages.
  static constexpr int kBrokenFrame = 256;
  /// A call refused by its limits, one kind for each call.
  static constexpr int RefusedCall(uint16_t callId) { return 512 + callId; }

  /// Counts one message of `kind` at `now` (seconds); true when it is to be logged.
  bool Count(int kind, double now);
  /// Messages counted in the current second.
  int count() const { return count_; }
  /// Calls refused by their limits so far.
  int refusedCalls() const { return refusedCalls_; }

 private:
  double since_ = 0;
  int count_ = 0;
  int refusedCalls_ = 0;
  std::map<int, double> loggedAt_;
};

}  // namespace engine
