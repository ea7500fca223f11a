#pragma once
// The prologue of the spectral menu commands 170, 180, 190, 200, 205, 210 and 40066: each chooses its frame
// length, display gain and analysis window (dsp/spectrum_settings.h), puts the main window into its
// spectral mode while the spectrum window computes and draws, and puts it back into mode 1 as soon as the
// window is open, so the main window never waits for input in a spectral mode. 40066 also asks for the
// filter-bank style of the spectrogram.

#include <cstdint>
#include <functional>
#include <optional>

#include "app/command_table.h"
#include "dsp/spectrum_settings.h"

namespace voxtrel {

struct SpectralCommandSetup {
  CommandCode command = 0;
  int16_t analysis_mode = 0;  // 11, 17, 12, 13, 14, 15 or 19
  SpectrumSettings settings;  // FrameLength, the window's p, SpectrumGain
  SpectrumWindowShape window = SpectrumWindowShape::kSine;
  bool filter_bank_style = false;  // SpectrogramStyle = 1
};

// Nothing for a code that is not one of the seven spectral commands.
std::optional<SpectralCommandSetup> SpectralCommandPrologue(CommandCode code, int sample_rate,
                                                            double energy_max_db);

// Runs the command: analysis_mode is the spectral mode while open_window runs and 1 afterwards.
void RunSpectralCommand(const SpectralCommandSetup& setup, int16_t& analysis_mode,
                        const std::function<void(const SpectralCommandSetup&)>& open_window);

}  // namespace voxtrel
