#pragma once

#include <algorithm>
#include <cstddef>

namespace engine {

/// The pace a remote connection may send at: messages and bytes a second, and how many
/// seconds of that pace it may save up.
struct ReceiveRate {
  double messagesPerSecond = 0;
  double bytesPerSecond = 0;
  double savedSeconds = 0;
};

/// What one connection may still send: its allowance grows with the time since it was last
/// polled at its ReceiveRate, up to the saved seconds of that rate, and every frame and
/// message spends from it. A sender far below the rate finds it full whenever the host reads,
/// however long the host stalled before; a flood spends it and goes below zero.
class ReceiveBudget {
 public:
  /// A full allowance.
  explicit ReceiveBudget(const ReceiveRate& rate)
      : messages_(rate.messagesPerSecond * rate.savedSeconds),
        bytes_(rate.bytesPerSecond * rate.savedSeconds) {}

  /// `seconds` more of the rate, the saved seconds at most.
  void Accrue(double seconds, const ReceiveRate& rate) {
    messages_ = std::min(messages_ + rate.messagesPerSecond * seconds,
                         rate.messagesPerSecond * rate.savedSeconds);
    bytes_ = std::min(bytes_ + rate.bytesPerSecond * seconds, rate.bytesPerSecond * rate.savedSeconds);
  }
  /// Spends what arrived; false once more arrived than the allowance held.
  bool Spend(int messages, size_t bytes) {
    messages_ -= messages;
    bytes_ -= static_cast<double>(bytes);
    return messages_ >= 0 && bytes_ >= 0;
  }

 private:
  double messages_;
  double bytes_;
};

}  // namespace engine
