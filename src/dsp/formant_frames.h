#pragma once
// Formant frames at a rate the LPC order suits. An order-16 LPC over 22 kHz of bandwidth finds no formant
// near the vowel's, so formants are measured at most at kHighestFormantRate: above it the signal is
// low-passed and decimated by FormantDecimation (the smallest D that brings it to that rate or below), and
// the frame length is the formant view's at SampleRate / D.
//
// A frame is LpcSpectrum (pre-emphasis flag 1, order 16, FormantFrameLength samples) and PickFormants.

#include <cstdint>
#include <vector>

#include "dsp/formants.h"
#include "dsp/spectral_context.h"

namespace voxtrel {

inline constexpr int kHighestFormantRate = 22050;  // Hz
int FormantDecimation(int sample_rate);

// The formant view's frame: SampleRate / 40 samples, at most one transform frame.
int FormantFrameLength(int sample_rate);

// The formant recipe frame by frame. One object per thread: At uses a buffer of its own.
class FormantFrames {
 public:
  FormantFrames(Samples signal, int sample_rate, int amplitude_peak);
  // The formants of the frame that starts at `start`, a sample at the signal's own rate.
  Formants At(int64_t start);

 private:
  Samples signal_;
  int decimation_;
  int rate_;  // the rate the frames are measured at
  int frame_length_;
  SpectralContext context_;
  int half_ = 0;
  std::vector<double> taps_;
  std::vector<int16_t> frame_;
};

}  // namespace voxtrel
