#pragma once

#include <map>

namespace engine {

/// Lets a log line of each kind through at most once per window, so a peer that repeats a
/// fault cannot fill the log.
class LogRateLimit {
 public:
  static constexpr double kWindowSeconds = 1.0;

  /// True when a line of `kind` may be written at `now` (unscaled seconds); the next one of
  /// that kind then waits a window.
  bool Allow(int kind, double now) {
    auto logged = loggedAt_.find(kind);
    if (logged != loggedAt_.end() && now - logged->second < kWindowSeconds) return false;
    loggedAt_[kind] = now;
    return true;
  }

 private:
  std::map<int, double> loggedAt_;
};

}  // namespace engine
