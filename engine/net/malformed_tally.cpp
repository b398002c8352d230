#include "engine/net/malformed_tally.h"

namespace engine {

namespace {
constexpr double kWindowSeconds = 1.0;
}  // namespace

bool MalformedTally::Count(int kind, double now) {
  if (now - since_ >= kWindowSeconds) {
    since_ = now;
    count_ = 0;
  }
  ++count_;
  if (kind >= RefusedCall(0)) ++refusedCalls_;
  auto logged = loggedAt_.find(kind);
  if (logged != loggedAt_.end() && now - logged->second < kWindowSeconds) return false;
  loggedAt_[kind] = now;
  return true;
}

}  // namespace engine
