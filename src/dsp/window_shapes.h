#pragma once
// The analysis window that every short-time spectrum multiplies its 512-sample frame by.
//
// BuildWindow(n, p) writes n window values followed by zeros:
//   p > 0.99            rectangular: w[i] = 1
//   0.0001 < p <= 0.99  raised cosine: w[i] = (0.5 + p) - (0.5 - p)·cos(2πi/n); p = 0.04 is Hamming
//   p <= 0.0001         sine: w[i] = sin(πi/n), which starts at 0, peaks at n/2 and is not symmetric at its
//                       end (w[n-1] = sin(π(n-1)/n) > 0)
// The zeros run from n up to 512 when n <= 512, else up to 1024; entries past that keep what they held, so a
// short window built after a long one leaves the old tail beyond 512 (no spectrum reads past 512).
//
// π is taken as 3.14159265 (2π = 6.2831853), the value the whole analysis chain uses.

#include <array>

namespace voxtrel {

inline constexpr int kAnalysisWindowSize = 1024;
// Every spectrum reads this many window entries (its 512-point frame).
inline constexpr int kSpectrumFrameSize = 512;
// The parameter p of each window shape.
inline constexpr double kSineWindow = 0.0;
inline constexpr double kHammingWindow = 0.04;
inline constexpr double kRectangularWindow = 1.0;

using AnalysisWindow = std::array<double, kAnalysisWindowSize>;

// n is limited to 0 … 1024.
void BuildWindow(int n, double p, AnalysisWindow& window);

}  // namespace voxtrel
