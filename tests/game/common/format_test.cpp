/*
 * Pins down how a run time in seconds becomes MM:SS:mmm text, and which times are fit to be shown
 * at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/common/format.h"

namespace {

TEST(FormatTime, MinutesSecondsMilliseconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Times round to whole milliseconds before they are split, so 59.9996 carries over to 01:00:000.
  // Hours are dropped: 3725.25 is 1 h 2 min 5.25 s. Negative and non-finite input gives zeros.
  for (Case c : {Case{75.5, "01:15:500"}, Case{0, "00:00:000"}, Case{3725.25, "02:05:250"},
                 Case{59.9996, "01:00:000"}, Case{0.0004, "00:00:000"}, Case{3599.999, "59:59:999"},
                 Case{-3, "00:00:000"}, Case{NAN, "00:00:000"}, Case{INFINITY, "00:00:000"}}) {
    EXPECT_EQ(vendle::Format::Time(c.seconds), c.text) << c.seconds;
  }
}

// Beyond any run time the text keeps its shape (the conversion must not overflow).
TEST(FormatTime, HugeSpansStillReadAsMinutesSecondsMilliseconds) {
  for (double seconds : {1e300, 9.3e18, 1.8e16, 3.4e38, 7200.5}) {
    std::string text = vendle::Format::Time(seconds);
    ASSERT_EQ(text.size(), 9u) << seconds << " gave " << text;
    EXPECT_EQ(text[2], ':');
    EXPECT_EQ(text[5], ':');
    // Comparing as text works because both sides have two digits.
    EXPECT_LE(text.substr(0, 2), "59") << text;
  }
  EXPECT_EQ(vendle::Format::Time(7200.5), "00:00:500");
}

TEST(FormatTime, OnlyPlausibleRunTimesAreShown) {
  // Zero counts, a full hour does not. NAN and INFINITY are floats; the casts keep all pairs one
  // type.
  for (auto [seconds, shown] :
       {std::pair{75.5, true}, std::pair{0.0, true}, std::pair{3599.9, true},
        std::pair{3600.0, false}, std::pair{-1.0, false}, std::pair{1e300, false},
        std::pair{double(NAN), false}, std::pair{double(INFINITY), false}}) {
    EXPECT_EQ(vendle::Format::IsShowableRunTime(seconds), shown) << seconds;
  }
}

}  // namespace
