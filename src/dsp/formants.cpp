/*
 * Finds formants in one pass from low to high bins, keeping the strongest concavity of the current
 * region until that region closes. The closed region's peak becomes a frequency and a bandwidth,
 * which are rejected, merged or appended. Because the scan rises in frequency, comparing with the
 * last kept formant is enough for merging.
 */
#include "dsp/formants.h"

#include <cmath>

namespace voxtrel {

namespace {
constexpr double kMinFormantHz = 100.0;
constexpr int kMaxBandwidthDivisor = 20;  // bandwidths above SampleRate/20 are rejected
constexpr double kMergeFraction = 3.0;
constexpr double kBarkScaleHz = 650.0;
constexpr double kBarkFactor = 7.0;
}  // namespace

Formants PickFormants(std::span<const double> s, int sample_rate) {
  Formants out;
  const int n = static_cast<int>(s.size());
  if (n < 3 || sample_rate <= 0) return out;
  const double df = sample_rate * 0.5 / n;
  const double max_bandwidth = static_cast<double>(sample_rate) / kMaxBandwidthDivisor;
  bool open = false;
  double cmax = 0.0;
  int peak = 0;
  for (int i = 1; i <= n - 2; ++i) {
    const double q = 2.0 * s[i] - s[i - 1] - s[i + 1];
    if (q > 0.0) {
      open = true;
      if (q > cmax) {
        cmax = q;
        peak = i;
      }
      continue;
    }
    if (s[i] < s[i - 1] && s[i] < s[i + 1]) {
      open = true;
      continue;
    }
    if (!open) continue;
    open = false;
    const double c = cmax;
    cmax = 0.0;
    if (c <= 0.0) continue;  // no concave point: an unbounded bandwidth
    const double f = peak * df;
    // Stronger curvature gives a narrower band: at 16000 Hz with 256 bins df is 31.25, so c = 1.5
    // gives 125 Hz, well under the 800 Hz limit.
    const double b = 2.0 * df * std::sqrt(6.0 / c);
    if (f < kMinFormantHz || b > max_bandwidth) continue;
    const int last = out.count - 1;
    if (last >= 0 && f - out.frequency[last] < (b + out.bandwidth[last]) / kMergeFraction) {
      if (b < out.bandwidth[last]) {
        out.frequency[last] = f;
        out.bandwidth[last] = b;
      }
      continue;
    }
    out.frequency[out.count] = f;
    out.bandwidth[out.count] = b;
    if (++out.count == kMaxFormants) break;
  }
  return out;
}

double HzToBark(double hz) { return kBarkFactor * std::asinh(hz / kBarkScaleHz); }

}  // namespace voxtrel
