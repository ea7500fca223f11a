/*
 * Converts F0 values to the relative scales and fills in the curve between the nine stored values,
 * with no state kept between calls; the conversions return nothing when a logarithm or the range
 * would be unusable.
 */
#include "stats/tone_scale.h"

#include <algorithm>
#include <cmath>

namespace voxtrel::stats {

bool FiveDegreeRangeOk(double lo, double hi) { return lo > 0.0 && hi >= kMinFiveDegreeRatio * lo; }

std::optional<double> FiveDegree(double f, double lo, double hi) {
  if (!(f > 0.0) || !FiveDegreeRangeOk(lo, hi)) return std::nullopt;
  return kFiveDegreeTop * std::log10(f / lo) / std::log10(hi / lo);
}

std::optional<double> Semitones(double f, double ref) {
  if (!(f > 0.0) || !(ref > 0.0)) return std::nullopt;
  return kSemitoneFactor * std::log10(f / ref);
}

std::vector<int> InterpolateContour(const Contour& a, int points) {
  constexpr int kSpans = 4;
  std::vector<int> out;
  if (points <= 0) return out;
  out.reserve(static_cast<size_t>(points));
  const int intervals = points - 1;
  for (int i = 0; i < points; ++i) {
    // Position on the four spans: span k = floor(u), t = u − k; the last point is t = 1 of span 3.
    const double u = intervals == 0 ? 0.0 : static_cast<double>(kSpans) * i / intervals;
    const int k = std::min(static_cast<int>(u), kSpans - 1);
    const double t = u - k;
    const double p0 = a[static_cast<size_t>(2 * k)];
    const double p1 = a[static_cast<size_t>(2 * k + 1)];
    const double p2 = a[static_cast<size_t>(2 * k + 2)];
    const double b = 4.0 * p1 - p2 - 3.0 * p0;
    // For p0 = 100, p1 = 130, p2 = 140, b is 80, and t = ½ gives (−20 + 80)·½ + 100 = 130, which
    // is p1.
    out.push_back(static_cast<int>(((p2 - b - p0) * t + b) * t + p0));
  }
  return out;
}

// The clamp puts T = 5 into band 5 and values outside the scale into the nearest end band.
int FiveDegreeBand(double t) { return std::clamp(static_cast<int>(std::floor(t)) + 1, 1, 5); }

}  // namespace voxtrel::stats
