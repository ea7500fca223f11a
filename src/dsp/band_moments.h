#pragma once
// A critical-band summary of a 10 ms frame, for the consonant analysis: the centroid ("gravity") and spread
// ("dispersion") of the band powers, in band numbers, and their mean level.
//
// BandSpectrumMoments(signal, start, window):
//   1. N = SampleRate / 100 (at most 512); the Hamming window of N is built into the window given (the
//      caller's AnalysisWindow, as every spectrum rebuilds it); x[i] = s[start+i+1] − 0.95·s[start+i], no
//      gain; zeros to 512; windowed; X = RealFftFixed(x, 512); P[k] = |X[k]|² for k < 256.
//   2. Band edges (Hz), 650·sinh(k/7) rounded: 0, 93, 188, 287, 392, 505, 628, 764, 915, 1086, 1278, 1497, 1746, 2031, 2357, 2732,
//      3163, 3658, 4228, 4884, 5640, 6512, 7516, 8674, 10010.
//   3. Bands 2 … 24 take the bins in order with a running index from bin 2 (bins 0 and 1 are never used):
//      band b takes bins while k ≤ edge[b]·512 / SampleRate (integers), always at least one; bins at or above
//      256 count but add nothing. bands[b] = the mean power of its bins.
//   4. S = Σ bands[b]; centroid = Σ b·bands[b] / S; spread = sqrt(Σ (b − centroid)²·bands[b] / S);
//      level = 10·log10(S / 23) − 50.
//   A silent frame (S = 0) has centroid 0 and spread 0, and the level of the least power the fixed-point
//   transform can show (one unit over all 256 bins) instead of minus infinity.

#include <array>

#include "dsp/spectral_context.h"

namespace voxtrel {

inline constexpr int kBandCount = 25;  // bands[0] and bands[1] stay 0
inline constexpr int kFirstBand = 2;
inline constexpr int kLastBand = 24;

struct BandMoments {
  double centroid = 0.0;
  double spread = 0.0;
  double level = 0.0;
  std::array<double, kBandCount> bands{};
};

BandMoments BandSpectrumMoments(int sample_rate, Samples signal, int start, AnalysisWindow& window);

}  // namespace voxtrel
