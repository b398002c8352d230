#pragma once

#include <string>

namespace vendle {

/// Text formatting shared by the overlay, the level list and the finish pit.
struct Format {
  /// "mm:ss:fff" of the time span, rounded to the nearest millisecond; whole hours are dropped
  /// (75.5 gives "01:15:500"). A negative or non-finite span shows as "00:00:000".
  static std::string Time(double seconds);
};

}  // namespace vendle
