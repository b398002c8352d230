#pragma once

#include <string>

namespace vendle {

/// Text formatting shared by the overlay, the level list and the finish pit.
struct Format {
  /// The longest span "mm:ss:fff" shows as it is (longer ones lose their whole hours).
  static constexpr double kLongestShownSeconds = 3600;

  /// "mm:ss:fff" of the time span, rounded to the nearest millisecond; whole hours are dropped
  /// (75.5 gives "01:15:500"). A negative or non-finite span shows as "00:00:000"; a huge one
  /// never overflows.
  static std::string Time(double seconds);
  /// A stored run time worth showing: finite, not negative, and shorter than an hour.
  static bool IsShowableRunTime(double seconds);
};

}  // namespace vendle
