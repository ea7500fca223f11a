#pragma once
// The analysis settings that each spectral menu command chooses before its view is drawn: the frame length
// N (FrameLength), the analysis window and the display gain (SpectrumGain), kept as one table.
//
// N rule: at rates up to kLowRateLimit Hz the low-rate rule applies (a fixed length, or SampleRate divided by
// its divisor); above, SampleRate / high-rate divisor; then at most the cap (512 for the transform's frame;
// the filter bank has no cap). Display gain: base − slope · EnergyMaxDb, unless the drawing computes it.

#include <optional>
#include <span>
#include <vector>

#include "dsp/window_shapes.h"
#include "workspace/command_codes.h"
#include "workspace/workspace.h"

namespace voxtrel {

enum class SpectrumWindowShape { kSine, kHamming };

struct SpectrumSettingsEntry {
  int command;        // menu command code
  int analysis_mode;  // AnalysisMode the command shows its view in
  const char* analysis;
  int low_rate_fixed_length;  // 0: use low_rate_divisor
  int low_rate_divisor;
  int high_rate_divisor;
  int max_frame_length;  // 0: no cap
  SpectrumWindowShape window;
  bool window_built_when_drawing;  // the filter bank builds its own window
  double gain_base;
  double gain_per_energy_db;  // subtracted per dB of EnergyMaxDb
  bool gain_computed_when_drawing;
};

inline constexpr int kLowRateLimit = 12000;

std::span<const SpectrumSettingsEntry> SpectrumSettingsTable();
const SpectrumSettingsEntry* FindSpectrumSettings(int command);

struct SpectrumSettings {
  int frame_length = 0;        // FrameLength
  double window_p = 0;         // BuildWindow's p
  std::optional<double> gain;  // SpectrumGain; empty when the drawing computes it
};

// The settings of one entry at the given rate and largest frame energy of the view.
SpectrumSettings ResolveSpectrumSettings(const SpectrumSettingsEntry& entry, int sample_rate,
                                         double energy_max_db);

// What a spectral command hands the window that draws its view, as one value: nothing is left in a
// process-wide store for the window to find.
struct SpectrogramParams {
  int mode = 0;                        // AnalysisMode of the view (11 … 19)
  int style = kGreyScaleStyle;         // SpectrogramStyle
  int frame_length = 0;                // FrameLength
  double gain = 0.0;                   // SpectrumGain (the filter bank computes its own)
  AnalysisWindow window{};             // built here unless the drawing builds its own
};

// The spectrogram commands: each opens a spectrum window on the selection.
inline constexpr CommandCode kSpectrogramCommands[] = {kWideBandSpectrogram, kNarrowBandSpectrogram, kLpcSpectrum,
                                                       kHomomorphicSpectrum, kCepstrum,           kFormants,
                                                       kFilterBankSpectrogram};
// True when the command is one of them.
bool IsSpectrogramCommand(int command);

// The workspace half of a spectrogram command (170, 180, 190, 200, 205, 210, 40066): its settings at the
// workspace's rate and the view's EnergyMaxDb; the filter bank also sets SpectrogramStyle to grey scale.
// Nothing for a command that is not a spectrogram command.
std::optional<SpectrogramParams> SpectrogramCommandParams(Workspace& ws, int command, double energy_max_db);

// The grey store of a placement (0 single window, 1 left, 2 right half).
std::vector<int16_t>& GreyStoreOf(Workspace& ws, int placement);

// What a drawn spectrogram leaves in the workspace: SelStart and SelEnd as its span ended them,
// SpectrogramEnd and ColumnsPerSecond, and its column energies and grey levels when it computed them.
void StoreSpectrogram(Workspace& ws, int placement, const SpectrogramSpan& span,
                      std::optional<std::vector<int16_t>> energies, std::optional<std::vector<int16_t>> grey);

}  // namespace voxtrel
