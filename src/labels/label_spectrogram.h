#pragma once
// The label editor's LPC spectrogram of the visible stretch: one column per pixel from x = 20, 127 rows of
// two bins each, and up to three formant peaks per column.
//
//   spp = the view's samples per pixel, at least 20; the start is clamped as the waveform band's (never
//   before sample 0); the visible samples, trunc((W − 40)·spp) of them but no more than the signal holds
//   from the start, are low-passed at 4000 Hz (15 taps, shape 0.92); column j (0 … W − 42) analyses the
//   25 ms frame (SampleRate/40 samples, rectangular window) at trunc(j·spp) into that copy: LPC spectrum of
//   order 14 (flag 1), negative values 0, level of row k = 255 − trunc(2·(S[2k] + S[2k+1])) in 0 … 255.
//   Columns whose frame would start past the copied samples are not computed: a short recording shows
//   what it has and the rest of the band stays blank.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace voxtrel::labels {

inline constexpr double kSpectrogramMinSpp = 20.0;
inline constexpr int kSpectrogramBandRows = 127;
inline constexpr int kSpectrogramFramesPerSecond = 40;  // 25 ms frames
inline constexpr int kSpectrogramLowPassHz = 4000;
inline constexpr double kSpectrogramLowPassShape = 0.92;
inline constexpr int kSpectrogramLowPassHalfTaps = 7;
inline constexpr int kLabelLpcOrder = 14;
inline constexpr int kSpectrogramPeaks = 3;

struct LabelSpectrogramColumn {
  std::array<uint8_t, kSpectrogramBandRows> level{};  // row k from the bottom
  int peak_count = 0;
  std::array<double, kSpectrogramPeaks> peak_hz{};
};

struct LabelSpectrogram {
  double samples_per_pixel = kSpectrogramMinSpp;
  int32_t first_sample = 0;
  int32_t end_sample = 0;  // first + the samples the band spans (for the time caption)
  std::vector<LabelSpectrogramColumn> columns;  // column j at x = 20 + j
};

LabelSpectrogram ComputeLabelSpectrogram(std::span<const int16_t> signal, int32_t sample_rate, int amplitude_peak,
                                         double view_samples_per_pixel, int32_t first_sample, int client_width);

}  // namespace voxtrel::labels
