#pragma once
// The analyses of one frame as the spectral menu commands set them up: the frame length and window of the
// command's settings (spectrum_settings.h), then the spectrum; and the formant recipe, frame by frame.
//
//   kind         command  analysis
//   frame        180      FrameSpectrumDb, flag 1, narrow band (SampleRate/39, sine window)
//   lpc          190      LpcSpectrum, flag 1, order 16 (SampleRate/40)
//   homomorphic  200      CepstralSpectrum mode 1 (SampleRate/40, sine window)
//   cepstrum     205      CepstralSpectrum mode 0 (SampleRate/30, sine window); 512 quefrency values
//   formants     210      LpcSpectrum, flag 1, order 16 (SampleRate/40), then PickFormants over 256 bins;
//                         above 22050 Hz on the low-passed, decimated signal (below)
//
// The peak is the view's AmplitudePeak; it scales the display spectra and raises the LPC floor. The frame
// spectrum of these frames is longer than 10 ms, so no onset boost applies.

#include <array>
#include <vector>

#include "dsp/formant_frames.h"
#include "dsp/formants.h"
#include "dsp/spectral_context.h"
#include "workspace/spectrum_settings.h"

namespace voxtrel {

enum class SpectrumKind { kFrame, kLpc, kCepstrum, kHomomorphic };

inline constexpr int kTrackColumnsPerSecond = 100;  // one formant frame per 10-ms column

struct FrameSpectrum {
  int frame_length = 0;
  std::array<double, kCepstrumLength> values{};  // 256 dB values, or 512 cepstrum values
  int count = 0;                                 // values used
};

// The command code whose settings a kind uses.
int CommandForKind(SpectrumKind kind);

// InitSpectralTables() must have run.
FrameSpectrum SpectrumOfFrame(SpectrumKind kind, Samples signal, int sample_rate, int amplitude_peak,
                              int start);

Formants FormantsOfFrame(Samples signal, int sample_rate, int amplitude_peak, int start);

// The first sample of 10-ms column c: c·SampleRate / 100.
int64_t ColumnStart(int64_t column, int sample_rate);

// Formants of the columns first … first + count − 1, one frame at the start of each, all with one peak (one
// view).
std::vector<Formants> FormantTrack(Samples signal, int sample_rate, int amplitude_peak, int first_column,
                                   int count);

}  // namespace voxtrel
