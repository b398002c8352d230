#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

/// Counts durations in bins 2 % wide (1 µs to about 400 s), so quantiles of any number of
/// samples come out within 2 % in a fixed 8 KB.
class DurationHistogram {
 public:
  static constexpr int kBins = 1000;

  void Add(double seconds);
  uint64_t count() const { return count_; }
  /// The longest duration added (0 when none).
  double max() const { return max_; }
  /// The duration below which a share `q` (0..1) of the samples lie: the upper edge of the bin
  /// holding that sample, never above max(). 0 when empty.
  double Quantile(double q) const;
  /// Every bin holding samples, as (its upper edge in seconds, its count), shortest first: what
  /// another program needs to merge histograms.
  std::vector<std::pair<double, uint64_t>> Bins() const;

 private:
  std::array<uint64_t, kBins> counts_{};
  uint64_t count_ = 0;
  double max_ = 0;
};

}  // namespace engine
