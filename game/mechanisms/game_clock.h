#pragma once

#include "engine/core/time.h"

namespace vendle {

/// The scaled game clock in seconds since the start; inside a physics step, the time of that
/// step, so that consecutive steps of one frame see consecutive times.
inline double GameClock(const engine::Time& time) {
  return time.inFixedStep ? time.fixedTime : time.time;
}

}  // namespace vendle
