#pragma once
// The process-wide values of the spectral displays that outlive one drawing: the style chosen in the
// settings, the placement of the spectrogram being drawn, the grey stores the D and L keys re-shade, the
// column energies and column rate the frame spectrum's onset boost reads, where the last spectrogram ended,
// the frame length, display gain and analysis window that each spectral command sets before it draws, and
// the last frequency-domain pitch track.
// Reach them through TheSpectrogramState(); only command handlers and window procedures touch them.

#include <array>
#include <cstdint>
#include <vector>

#include "dsp/window_shapes.h"
#include "dsp/spectrogram.h"

namespace voxtrel {

inline constexpr int kGreyStoreCount = 3;  // one per placement

struct SpectrogramState {
  int16_t SpectrogramStyle = kGreyScaleStyle;
  int16_t SpectrogramPlacement = kSinglePlacement;
  // 256 levels per column, row k of column j at [j·256 + k]; sized by the drawing that fills it.
  std::array<std::vector<int16_t>, kGreyStoreCount> GreyStore;
  std::vector<int16_t> ColumnEnergyDb;
  int16_t ColumnsPerSecond = 0;
  int32_t SpectrogramEnd = 0;
  int16_t FrameLength = 0;
  double SpectrumGain = 0.0;
  AnalysisWindow Window{};  // AnalysisWindow
};

SpectrogramState& TheSpectrogramState();
void ResetSpectrogramState();

}  // namespace voxtrel
