/*
 * Sorts durations into bins whose edges grow by a fixed ratio, so the relative error is alike for
 * short and long ones. Quantiles walk the bins from the shortest and answer with an edge, as the
 * samples themselves aren't kept.
 */
#include "engine/core/duration_histogram.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kShortest = 1e-6;
constexpr double kRatio = 1.02;

double UpperEdge(int bin) {
  return kShortest * std::pow(kRatio, bin + 1);
}

int BinOf(double seconds) {
  if (!(seconds > kShortest)) return 0;
  double bin = std::floor(std::log(seconds / kShortest) / std::log(kRatio));
  // Capped while still a double, because an infinite duration can't be converted to int.
  return static_cast<int>(std::min(bin, double{DurationHistogram::kBins - 1}));
}

}  // namespace

void DurationHistogram::Add(double seconds) {
  if (std::isnan(seconds)) return;
  ++counts_[static_cast<size_t>(BinOf(seconds))];
  ++count_;
  max_ = std::max(max_, seconds);
}

double DurationHistogram::Quantile(double q) const {
  if (count_ == 0) return 0;
  auto rank = static_cast<uint64_t>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_)));
  // With 5 samples, q = 0.5 gives rank 3. Rank 0 would match the first bin even when it is empty.
  rank = std::max<uint64_t>(rank, 1);
  uint64_t seen = 0;
  for (int bin = 0; bin < kBins; ++bin) {
    seen += counts_[static_cast<size_t>(bin)];
    if (seen >= rank) return std::min(UpperEdge(bin), max_);
  }
  return max_;
}

std::vector<std::pair<double, uint64_t>> DurationHistogram::Bins() const {
  std::vector<std::pair<double, uint64_t>> bins;
  for (int bin = 0; bin < kBins; ++bin) {
    if (counts_[static_cast<size_t>(bin)] > 0)
      bins.emplace_back(UpperEdge(bin), counts_[static_cast<size_t>(bin)]);
  }
  return bins;
}

}  // namespace engine
