#pragma once

#include <limits>
#include <string>
#include <unordered_map>

namespace engine {

/// How many discovery answers each sender address earns: a few a second, however many
/// requests it sends. The count starts again every second; the table holds at most
/// kSenders addresses a second, and a sender beyond them gets no answer until the next.
class AnswerBudget {
 public:
  static constexpr int kPerSender = 8;
  static constexpr size_t kSenders = 1024;
  static constexpr double kWindowSeconds = 1.0;

  /// True when `address` may be answered at `now` (unscaled seconds); counts the answer.
  bool Allow(const std::string& address, double now) {
    if (now - windowStart_ >= kWindowSeconds) {
      answered_.clear();
      windowStart_ = now;
    }
    auto found = answered_.find(address);
    if (found == answered_.end()) {
      if (answered_.size() >= kSenders) return false;
      found = answered_.emplace(address, 0).first;
    }
    if (found->second >= kPerSender) return false;
    ++found->second;
    return true;
  }

 private:
  std::unordered_map<std::string, int> answered_;
  double windowStart_ = -std::numeric_limits<double>::infinity();
};

}  // namespace engine
