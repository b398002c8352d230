#include "engine/core/duration_histogram.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A thousand steps of 1 ms and ten of 20 to 20.9 ms: the median and the 99th percentile are the
// 1 ms steps within the bins' 2 %, the 99.5th is the fifth long one (20.4 ms) from above
// within 2 %, the longest is exact.
TEST(DurationHistogram, QuantilesKeepWithinTheirBinsAndTheLongestIsExact) {
  DurationHistogram histogram;
  EXPECT_EQ(histogram.Quantile(0.5), 0);
  for (int i = 0; i < 1000; ++i) histogram.Add(0.001);
  for (int i = 0; i < 10; ++i) histogram.Add(0.020 + i * 1e-4);
  EXPECT_EQ(histogram.count(), 1010u);
  EXPECT_NEAR(histogram.Quantile(0.5), 0.001, 0.001 * 0.02);
  EXPECT_NEAR(histogram.Quantile(0.99), 0.001, 0.001 * 0.02);
  EXPECT_GE(histogram.Quantile(0.995), 0.0204);
  EXPECT_LE(histogram.Quantile(0.995), 0.0204 * 1.02);
  EXPECT_DOUBLE_EQ(histogram.max(), 0.0209);
  EXPECT_DOUBLE_EQ(histogram.Quantile(1), 0.0209);

  uint64_t total = 0;
  double previous = 0;
  for (const auto& [edge, count] : histogram.Bins()) {
    EXPECT_GT(edge, previous);
    previous = edge;
    total += count;
  }
  EXPECT_EQ(total, histogram.count());
}

TEST(DurationHistogram, DurationsBeyondTheBinsLandInTheOuterOnes) {
  DurationHistogram histogram;
  for (double seconds : {0.0, -1.0, 1e-9, 1e6}) histogram.Add(seconds);
  EXPECT_EQ(histogram.count(), 4u);
  EXPECT_EQ(histogram.Bins().size(), 2u);
  EXPECT_DOUBLE_EQ(histogram.max(), 1e6);
}

}  // namespace
}  // namespace engine
