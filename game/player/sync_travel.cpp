/*
 * Limits travel twice over: by the steps since the last accepted sync and by a saved budget that
 * accepted syncs use up.
 */
#include "game/player/sync_travel.h"

#include <algorithm>

namespace vendle {

void SyncTravel::Place(engine::Vec2 position) {
  at_ = position;
  steps_ = 0;
  saved_ = 0;
}

void SyncTravel::Step(float stepSeconds) {
  float step = kFastestFigureSpeed * stepSeconds;
  steps_ = std::min(steps_ + 1, kSavedTravelSteps);
  saved_ = std::min(saved_ + step, step * kSavedTravelSteps);
}

bool SyncTravel::Accept(engine::Vec2 position, float stepSeconds) {
  if (!at_) return false;
  float distance = engine::Distance(*at_, position);
  // Three steps of 0.02 s give a reach of 6 units; a second sync within one step still counts as
  // one.
  float reach = kFastestFigureSpeed * stepSeconds * static_cast<float>(std::max(steps_, 1));
  if (distance > reach || distance > saved_) return false;
  saved_ -= distance;
  steps_ = 0;
  at_ = position;
  return true;
}

}  // namespace vendle
