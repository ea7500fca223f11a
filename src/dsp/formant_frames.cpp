#include "dsp/formant_frames.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/fir_filter.h"
#include "dsp/lpc.h"
#include "dsp/window_shapes.h"

namespace voxtrel {

namespace {
constexpr int kLpcOrder = 16;
constexpr int kPreEmphasisFlag = 1;
constexpr int kFormantFrameDivisor = 40;  // frame = SampleRate / 40 samples (25 ms)
// The low-pass before a formant frame is decimated: its cutoff a share of the decimated rate's Nyquist
// frequency, so that the band the LPC sees ends in the stop band rather than in aliases; half length
// kFormantAntiAliasLobes·D taps, Hamming-shaped.
constexpr double kFormantAntiAliasShare = 0.9;
constexpr int kFormantAntiAliasLobes = 4;
constexpr double kFormantAntiAliasShape = 0.54;
// The LPC spectrum reads the frame and 17 samples past it (16 extra, one more for the pre-emphasis).
constexpr int kLpcReadsPastFrame = 17;
}  // namespace

int FormantDecimation(int sample_rate) {
  if (sample_rate <= kHighestFormantRate) return 1;
  return (sample_rate + kHighestFormantRate - 1) / kHighestFormantRate;
}

int FormantFrameLength(int sample_rate) {
  return std::clamp(sample_rate / kFormantFrameDivisor, 0, kSpectrumFrameSize);
}

FormantFrames::FormantFrames(Samples signal, int sample_rate, int amplitude_peak)
    : signal_(signal),
      decimation_(FormantDecimation(sample_rate)),
      rate_(sample_rate / decimation_),
      frame_length_(FormantFrameLength(rate_)) {
  context_.sample_rate = rate_;  // the LPC spectrum reads no window
  context_.amplitude_peak = amplitude_peak;
  if (decimation_ > 1) {
    half_ = kFormantAntiAliasLobes * decimation_;
    taps_.assign(static_cast<size_t>(2 * half_ + 1), 0.0);
    DesignFir(static_cast<int>(kFormantAntiAliasShare * rate_ / 2), kFormantAntiAliasShape, half_, false,
              sample_rate, taps_);
    frame_.resize(static_cast<size_t>(frame_length_ + kLpcReadsPastFrame));
  }
}

Formants FormantFrames::At(int64_t start) {
  std::array<double, kSpectrumBins> spectrum{};
  if (decimation_ == 1) {
    LpcSpectrum(context_, signal_, spectrum, frame_length_, static_cast<int>(start), kPreEmphasisFlag, kLpcOrder);
    return PickFormants(spectrum, rate_);
  }
  const int64_t size = static_cast<int64_t>(signal_.size());
  const int64_t first = start / decimation_;
  for (size_t i = 0; i < frame_.size(); ++i) {
    const int64_t centre = (first + static_cast<int64_t>(i)) * decimation_;
    double sum = 0.0;
    for (int64_t k = std::max<int64_t>(centre - half_, 0); k <= std::min<int64_t>(centre + half_, size - 1); ++k) {
      sum += taps_[static_cast<size_t>(k - centre + half_)] * signal_[static_cast<size_t>(k)];
    }
    frame_[i] = static_cast<int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
  }
  LpcSpectrum(context_, frame_, spectrum, frame_length_, 0, kPreEmphasisFlag, kLpcOrder);
  return PickFormants(spectrum, rate_);
}

}  // namespace voxtrel
