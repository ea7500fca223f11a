/*
 * Reduces a short frame of sound to band powers and their centroid, spread and level. The frame is
 * pre-emphasised, windowed and transformed; the bins are averaged into bands, and the moments are
 * then taken over the band numbers. The caller's window is rebuilt on each call.
 */
#include "dsp/band_moments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp/fixed_frame.h"

namespace voxtrel {

namespace {
constexpr std::array<int, kBandCount> kBandEdgesHz{0,    93,   188,  287,  392,  505,  628,  764,  915,
                                                   1086, 1278, 1497, 1746, 2031, 2357, 2732, 3163, 3658,
                                                   4228, 4884, 5640, 6512, 7516, 8674, 10010};
constexpr int kFirstBin = 2;
constexpr double kPreEmphasis = 0.95;
constexpr double kLevelBands = 23.0;
constexpr double kLevelOffsetDb = 50.0;
constexpr double kLeastPower = 1.0 / kSpectrumBins;
}  // namespace

BandMoments BandSpectrumMoments(int sample_rate, Samples signal, int start, AnalysisWindow& window) {
  BandMoments m;
  if (sample_rate <= 0) return m;
  // Ten milliseconds, so 160 samples at 16000 Hz unless the frame size caps it; the rest of x
  // stays zero.
  const int n = std::min(sample_rate / 100, kSpectrumFrameSize);
  BuildWindow(n, kHammingWindow, window);
  Frame x{};
  for (int i = 0; i < n; ++i) {
    // Reads n + 1 samples from start. A constant 100 shrinks to 5.
    x[i] = FrameSample(signal, int64_t{start} + i + 1) - kPreEmphasis * FrameSample(signal, int64_t{start} + i);
  }
  FrameTransform transform;
  TransformFrameFixed(x, &window, transform);

  int k = kFirstBin;
  for (int b = kFirstBand; b <= kLastBand; ++b) {
    const int64_t last = int64_t{kBandEdgesHz[b]} * kSpectrumFrameSize / sample_rate;
    double sum = 0.0;
    int count = 0;
    // k carries on from band to band, so no bin is counted twice. The do-while gives even a band
    // narrower than a bin one bin, which keeps count above zero. Positions past the spectrum add
    // no power but still count in the mean.
    do {
      if (k < kSpectrumBins) sum += transform[k].re * transform[k].re + transform[k].im * transform[k].im;
      ++k;
      ++count;
    } while (k <= last);
    m.bands[b] = sum / count;
  }

  double total = 0.0;
  double weighted = 0.0;
  for (int b = kFirstBand; b <= kLastBand; ++b) {
    total += m.bands[b];
    weighted += b * m.bands[b];
  }
  if (total <= 0.0) {
    m.level = 10.0 * std::log10(kLeastPower / kLevelBands) - kLevelOffsetDb;
    return m;
  }
  m.centroid = weighted / total;
  double moment = 0.0;
  for (int b = kFirstBand; b <= kLastBand; ++b) moment += (b - m.centroid) * (b - m.centroid) * m.bands[b];
  // The power-weighted standard deviation in bands: equal power in bands 5 and 7 alone gives
  // centroid 6 and spread 1.
  m.spread = std::sqrt(moment / total);
  m.level = 10.0 * std::log10(total / kLevelBands) - kLevelOffsetDb;
  return m;
}

}  // namespace voxtrel
