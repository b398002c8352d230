/*
 * Restarts the count when its window has passed, while the refusal total keeps growing.
 */
#include "engine/net/malformed_tally.h"

namespace engine {

bool MalformedTally::Count(int kind, double now) {
  if (now - since_ >= LogRateLimit::kWindowSeconds) {
    since_ = now;
    count_ = 0;
  }
  ++count_;
  if (kind & kRefusals) ++refused_;
  return logs_.Allow(kind, now);
}

}  // namespace engine
