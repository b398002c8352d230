#include "game/common/format.h"

#include <cmath>
#include <cstdio>

namespace vendle {

std::string Format::Time(double seconds) {
  // Elapsed times are never negative; a clock glitch must not print garbage.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Whole hours are dropped anyway: drop them before converting, so no value overflows.
  seconds = std::fmod(seconds, kLongestShownSeconds);
  long long totalMilliseconds = std::llround(seconds * 1000.0);
  int milliseconds = static_cast<int>(totalMilliseconds % 1000);
  int wholeSeconds = static_cast<int>((totalMilliseconds / 1000) % 60);
  int minutes = static_cast<int>((totalMilliseconds / 60000) % 60);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%03d", minutes, wholeSeconds, milliseconds);
  return text;
}

bool Format::IsShowableRunTime(double seconds) {
  return std::isfinite(seconds) && seconds >= 0 && seconds < kLongestShownSeconds;
}

}  // namespace vendle
