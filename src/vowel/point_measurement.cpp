/*
 * Measures the formants of one short frame, lets the user's correction rearrange them and decides
 * whether the result may become a chart point. MeasurePoint cuts and low-passes just enough signal
 * for one frame and hands it to MeasureFiltered; a caller with many frames can filter one long
 * stretch and call MeasureFiltered for each offset. Corrected and Accepted work on the resulting
 * values alone and need no signal.
 */
#include "vowel/point_measurement.h"

#include <algorithm>

#include "dsp/fft.h"
#include "dsp/fir_filter.h"
#include "dsp/formants.h"
#include "dsp/lpc.h"
#include "dsp/spectral_context.h"

namespace voxtrel::vowel {

namespace {
constexpr int kFrameDivisor = 40;            // N = SampleRate/40: 25 ms
constexpr int kBandwidthDivisor = 10;        // formants wider than SampleRate/10 are skipped
constexpr int kLpcReadsBeyond = 17;          // the LPC frame reads this many samples past N
constexpr double kMissingF4OffsetHz = 1000.0;
constexpr double kSplitLowFactor = 0.9;
constexpr double kSplitHighFactor = 1.4;
constexpr double kMinF1Hz = 150.0, kMaxF1Hz = 1600.0;
constexpr double kMinF2Hz = 400.0, kMaxF2Hz = 4000.0;
constexpr int kPreEmphasisFlag = 1;

// 25 ms at 16000 Hz is 400 samples; above 20480 Hz the spectrum's frame size is the limit, and the
// lower bound keeps the length from reaching 0.
int FrameLength(int sample_rate) { return std::clamp(sample_rate / kFrameDivisor, 1, kSpectrumFrameSize); }
}  // namespace

std::vector<int16_t> LowPassedStretch(std::span<const int16_t> signal, int64_t first, int32_t count,
                                      int sample_rate) {
  count = std::max(count, 0);
  const int m = kVowelLowPassHalfLength;
  // Seven extra samples on each side give the 15-tap filter its neighbours, so work[m] is the
  // sample at `first`. The margins are cut off again on return.
  std::vector<int16_t> work(static_cast<size_t>(count) + 2 * m);
  for (size_t i = 0; i < work.size(); ++i) {
    work[i] = static_cast<int16_t>(FrameSample(signal, first - m + static_cast<int64_t>(i)));
  }
  std::array<double, 2 * kVowelLowPassHalfLength + 1> taps{};
  // When no filter can be designed, the stretch is returned as copied.
  if (DesignFir(kVowelLowPassHz, kVowelLowPassShape, m, false, sample_rate, taps)) {
    FirFilterSamples(taps, count, m, work);
  }
  return std::vector<int16_t>(work.begin() + m, work.begin() + m + count);
}

VowelFormants MeasureFiltered(std::span<const int16_t> filtered, int64_t offset, int sample_rate,
                              int amplitude_peak) {
  InitSpectralTables();
  SpectralContext context;  // the LPC spectrum reads no window: the frame is rectangular
  context.sample_rate = sample_rate;
  context.amplitude_peak = amplitude_peak;
  std::array<double, kSpectrumBins> spectrum{};
  // An offset outside the stretch is moved to its nearer end before it is narrowed to int.
  const int start = static_cast<int>(std::clamp<int64_t>(offset, 0, static_cast<int64_t>(filtered.size())));
  LpcSpectrum(context, filtered, spectrum, FrameLength(sample_rate), start, kPreEmphasisFlag, kVowelLpcOrder);
  const Formants found = PickFormants(spectrum, sample_rate);

  VowelFormants f;
  const double widest = static_cast<double>(sample_rate) / kBandwidthDivisor;
  int kept = 0;
  for (int i = 0; i < found.count && kept < 4; ++i) {
    // Skipped formants leave no gap: at 16000 Hz a second one 1700 Hz wide is dropped and the
    // third becomes F2.
    if (found.bandwidth[i] >= widest) continue;
    f.frequency[kept] = found.frequency[i];
    f.bandwidth[kept] = found.bandwidth[i];
    ++kept;
  }
  // The number found decides, not the number kept. Four found with one too wide leave F4 at 0; two
  // found and kept leave F3 at 0 and give F4 = 1000.
  if (found.count < 4) f.frequency[3] = f.frequency[2] + kMissingF4OffsetHz;
  return f;
}

VowelFormants MeasurePoint(std::span<const int16_t> signal, int64_t position, int sample_rate, int amplitude_peak) {
  const int32_t count = FrameLength(sample_rate) + kLpcReadsBeyond + 1;
  const std::vector<int16_t> stretch = LowPassedStretch(signal, position, count, sample_rate);
  return MeasureFiltered(stretch, 0, sample_rate, amplitude_peak);
}

VowelFormants Corrected(const VowelFormants& in, Correction c) {
  // Values are read from `in` and written to the copy, so no assignment can overwrite one that a
  // later line needs.
  VowelFormants f = in;
  auto& F = f.frequency;
  auto& B = f.bandwidth;
  switch (c) {
    case Correction::kNone:
      break;
    case Correction::kSplitF1:
      F[2] = in.frequency[1];
      B[2] = in.bandwidth[1];
      F[1] = kSplitHighFactor * in.frequency[0];
      F[0] = kSplitLowFactor * in.frequency[0];
      break;
    case Correction::kMergeF1F2: {
      const double b1 = in.bandwidth[0], b2 = in.bandwidth[1];
      const double sum = b1 + b2;
      // Each frequency is weighted by the other's bandwidth: 400 Hz with 50 and 800 Hz with 150
      // give (150·400 + 50·800)/200 = 500, nearer the narrower one.
      F[0] = sum > 0.0 ? (b2 * in.frequency[0] + b1 * in.frequency[1]) / sum
                       : (in.frequency[0] + in.frequency[1]) / 2.0;
      // The smaller bandwidth wins, unless it is 0; then the other one is taken.
      B[0] = std::min(b1, b2) > 0.0 ? std::min(b1, b2) : std::max(b1, b2);
      F[1] = in.frequency[2];
      B[1] = in.bandwidth[2];
      F[2] = in.frequency[3];
      B[2] = in.bandwidth[3];
      break;
    }
    case Correction::kDeleteF1:
      for (int i = 0; i < 3; ++i) {
        F[i] = in.frequency[i + 1];
        B[i] = in.bandwidth[i + 1];
      }
      break;
  }
  return f;
}

bool Accepted(const VowelFormants& f) {
  // An F1 or F2 that was not found is 0 and fails the lower limit.
  return f.f1() >= kMinF1Hz && f.f1() <= kMaxF1Hz && f.f2() >= kMinF2Hz && f.f2() <= kMaxF2Hz;
}

}  // namespace voxtrel::vowel
