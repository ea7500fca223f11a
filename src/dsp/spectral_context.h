#pragma once
// What the short-time spectra read besides the frame itself: the values the workspace and the views own,
// passed in by the caller so that every spectrum is a function of its arguments.
//
// Frames are addressed by a start index into a signal of 16-bit samples and a length N (1 … 512).
// Pre-emphasis reads one sample beyond the frame, LPC 17 beyond it; samples outside the signal given read
// as 0, so a frame at either end of the signal never reads outside it.

#include <cstdint>
#include <span>

#include "dsp/window_shapes.h"

namespace voxtrel {

inline constexpr int kSpectrumBins = 256;  // bin k at k · SampleRate / 512 Hz
inline constexpr int kCepstrumLength = 512;

struct SpectralContext {
  int sample_rate = 11025;                 // SampleRate
  const AnalysisWindow* window = nullptr;  // AnalysisWindow (first 512 entries); none: no windowing
  int amplitude_peak = 0;                  // AmplitudePeak: the LPC spectrum's floor rises with it
  // Onset boost of the wide-band spectrogram's short frames: the selection start, the spectrogram's column
  // rate and its per-column energies in dB. An empty energy array means no boost.
  int sel_start = 0;                         // SelStart
  int columns_per_second = 0;                // ColumnsPerSecond
  std::span<const int16_t> column_energy_db;  // ColumnEnergyDb
};

using Samples = std::span<const int16_t>;

// signal[i], or 0 outside the signal.
inline double FrameSample(Samples signal, int64_t i) {
  return i >= 0 && i < static_cast<int64_t>(signal.size()) ? signal[static_cast<size_t>(i)] : 0.0;
}

// The pre-emphasis coefficient of the flag that the spectra take: 0.95 for flag 1, 0.9 for flag 0.
inline double PreEmphasisFor(int flag) { return flag == 1 ? 0.95 : 0.9; }

}  // namespace voxtrel
