/*
 * Fills the caller's window with one of three shapes chosen by p, then zeroes the tail behind it.
 */
#include "dsp/window_shapes.h"

#include <algorithm>
#include <cmath>

namespace voxtrel {

namespace {
constexpr double kTwoPi = 6.2831853;
constexpr double kRectangularAbove = 0.99;
constexpr double kSineAtOrBelow = 0.0001;
}  // namespace

void BuildWindow(int n, double p, AnalysisWindow& window) {
  n = std::clamp(n, 0, kAnalysisWindowSize);
  for (int i = 0; i < n; ++i) {
    if (p > kRectangularAbove) {
      window[i] = 1.0;
    } else if (p > kSineAtOrBelow) {
      // With p = 0.04 this rises from 0.08 at i = 0 to 1.0 at i = n/2.
      window[i] = (0.5 + p) - (0.5 - p) * std::cos(i * kTwoPi / n);
    } else {
      window[i] = std::sin(0.5 * i * kTwoPi / n);
    }
  }
  // n = 600 clears up to 1024.
  const int zero_until = n <= kSpectrumFrameSize ? kSpectrumFrameSize : kAnalysisWindowSize;
  std::fill(window.begin() + n, window.begin() + zero_until, 0.0);
}

}  // namespace voxtrel
