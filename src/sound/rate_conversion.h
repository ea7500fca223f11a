#pragma once
// Conversion of a signal to a lower sampling rate (16,000 or 11,025 Hz from anything higher).
//
// 1. Anti-alias low-pass at the source rate: DesignFir with the window shape kAntiAliasShape, the cut-off at
//    kAntiAliasCutoffRatio of the target rate (below the new Nyquist frequency, half the target rate), and
//    a half length long enough that the window's ripple has died to about −41 dB at the new Nyquist
//    frequency: M = ⌈kAntiAliasEdgeCycles × source rate / (target/2 − cut-off)⌉. From 44,100 Hz that is
//    4,520 Hz with 401 taps for 11,025 Hz and 6,560 Hz with 277 taps for 16,000 Hz; everything at or above
//    the new Nyquist frequency comes out at least 40 dB down, the band up to 0.36 × the target rate within
//    0.25 dB. Samples outside the signal count as zeros; the filtered values are not rounded to integers
//    (they are summed in single precision, to about 0.01 of a unit).
// 2. q = target / source, N = trunc(count × q). Output 0 is filtered sample 0; output j ≥ 1 is the 3-point
//    Lagrange interpolation at t = j / q: i = ⌊t⌋, d = t − (i + 1) (−1 ≤ d < 0), u, v, w = y[i], y[i+1],
//    y[i+2]:   v + d (w − u)/2 + d² ((u + w)/2 − v),
//    truncated toward zero and held to the 16-bit range. The converted signal keeps N − 1 samples.

#include <cstdint>
#include <span>
#include <vector>

namespace voxtrel {

inline constexpr int32_t kConversionTargetHigh = 16'000;  // Hz
inline constexpr int32_t kConversionTargetLow = 11'025;   // Hz
inline constexpr double kAntiAliasShape = 0.92;
inline constexpr double kAntiAliasCutoffRatio = 0.41;  // of the target rate
// Half length × (distance from the cut-off to the new Nyquist frequency) / source rate: how many cycles of
// that distance the filter spans on each side, which sets how far its ripple has fallen there.
inline constexpr double kAntiAliasEdgeCycles = 4.5;

struct AntiAliasFilter {
  int cutoff_hz = 0;
  int half_length = 0;  // M; the filter has 2M + 1 taps
};
AntiAliasFilter AntiAliasFilterFor(int32_t source_rate, int32_t target_rate);

// N − 1 with N = trunc(count × target / source); 0 when that is not positive.
int32_t ConvertedSampleCount(int32_t count, int32_t source_rate, int32_t target_rate);

// The converted signal (ConvertedSampleCount samples). Requires source_rate > target_rate > 0; otherwise
// returns the samples unchanged.
std::vector<int16_t> ConvertSampleRate(std::span<const int16_t> samples, int32_t source_rate,
                                       int32_t target_rate);

}  // namespace voxtrel
