#pragma once
// Measuring one vowel point: F1 … F4 at a sample of the signal, the user's corrections, and the window in
// which a point is accepted.
//
// The frame (MeasurePoint):
//   1. The stretch around the frame is copied from the signal and low-passed at 3000 Hz (DesignFir(3000 Hz,
//      0.92, half length 7), centred), every time, from the signal as it is at that moment.
//   2. N = SampleRate/40 samples (at most 512) from the position; LpcSpectrum with flag 1 (pre-emphasis 0.95)
//      and order 14 asked (the order rule makes it 16 from 16000 Hz); PickFormants over its 256 bins.
//   3. The formants whose bandwidth is below SampleRate/10 are kept in order, at most four, as F1 … F4; those
//      not found are 0. When fewer than 4 formants were found at all, F4 = F3 + 1000.
//
// Corrections (asked after a re-measurement):
//   split F1   F3 ← F2, F2 ← 1.4·F1, F1 ← 0.9·F1
//   merge      F1 ← (B2·F1 + B1·F2)/(B1 + B2) (the narrower formant weighs more), F2 ← F3, F3 ← F4; when both
//              bandwidths are 0 (neither formant found) the plain mean
//   delete F1  F1 ← F2, F2 ← F3, F3 ← F4
//
// A point is accepted when 150 ≤ F1 ≤ 1600 and 400 ≤ F2 ≤ 4000 (Hz).

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace voxtrel::vowel {

inline constexpr int kMaxChartRate = 16000;  // Hz; the vowel charts refuse higher rates
inline constexpr int kVowelLpcOrder = 14;
inline constexpr int kVowelLowPassHz = 3000;
inline constexpr double kVowelLowPassShape = 0.92;
inline constexpr int kVowelLowPassHalfLength = 7;

struct VowelFormants {
  std::array<double, 4> frequency{};  // F1 … F4, Hz; 0 = not found
  std::array<double, 4> bandwidth{};  // Hz
  double f1() const { return frequency[0]; }
  double f2() const { return frequency[1]; }
  double f3() const { return frequency[2]; }
};

enum class Correction { kNone, kSplitF1, kMergeF1F2, kDeleteF1 };

// The 3000-Hz low-pass of signal[first … first + count − 1] (samples outside the signal read as 0), as a new
// array; the filter reads the signal around the stretch, so a frame near the stretch's edges is filtered as
// it would be inside a longer one.
std::vector<int16_t> LowPassedStretch(std::span<const int16_t> signal, int64_t first, int32_t count,
                                      int sample_rate);

// The frame at `position` of the signal as it stands, filtered for this measurement. amplitude_peak is the
// view's AmplitudePeak, which sets the LPC spectrum's floor.
VowelFormants MeasurePoint(std::span<const int16_t> signal, int64_t position, int sample_rate, int amplitude_peak);

// The same from a stretch that is already low-passed (LowPassedStretch), at `offset` in it.
VowelFormants MeasureFiltered(std::span<const int16_t> filtered, int64_t offset, int sample_rate,
                              int amplitude_peak);

VowelFormants Corrected(const VowelFormants& f, Correction c);

bool Accepted(const VowelFormants& f);

}  // namespace voxtrel::vowel
