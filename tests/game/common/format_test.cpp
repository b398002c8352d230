#include <gtest/gtest.h>

#include <cmath>

#include "game/common/format.h"

namespace {

TEST(FormatTime, MinutesSecondsMilliseconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  for (Case c : {Case{75.5, "01:15:500"}, Case{0, "00:00:000"}, Case{3725.25, "02:05:250"},
                 Case{59.9996, "01:00:000"}, Case{0.0004, "00:00:000"}, Case{3599.999, "59:59:999"},
                 Case{-3, "00:00:000"}, Case{NAN, "00:00:000"}, Case{INFINITY, "00:00:000"}}) {
    EXPECT_EQ(vendle::Format::Time(c.seconds), c.text) << c.seconds;
  }
}

}  // namespace
