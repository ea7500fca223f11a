/*
 * Picks the frame length, window and gain of a spectral command from one table and packs them for
 * the window that draws the view. SpectrogramCommandParams finds the entry, lets
 * ResolveSpectrumSettings apply the sample rate and the view's largest energy, and builds the
 * analysis window from the result. After drawing, StoreSpectrogram puts the span and any computed
 * levels back into the workspace.
 */
#include "workspace/spectrum_settings.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "dsp/window_shapes.h"

namespace voxtrel {

namespace {
using Shape = SpectrumWindowShape;

// clang-format off
constexpr std::array<SpectrumSettingsEntry, 9> kTable{{
  // command                       mode  analysis                        fixed  low  high  cap  window          at draw  gain   slope  computed
  {kWideBandSpectrogram,               11, "wide-band spectrogram",          32,    0,  352, 512, Shape::kSine,    false,   4.7,   0.0,   false},
  {kNarrowBandSpectrogram,             17, "narrow-band spectrogram",         0,   39,   39, 512, Shape::kSine,    false,   3.8,   0.0,   false},
  {kLpcSpectrum,            12, "LPC spectrum",                    0,   40,   40, 512, Shape::kHamming, false,   4.2,   0.005, false},
  {kHomomorphicSpectrum,            13, "homomorphic spectrum",            0,   40,   40, 512, Shape::kSine,    false,   3.8,   0.0,   false},
  {kCepstrum,               14, "cepstrum",                        0,   30,   30, 512, Shape::kSine,    false,  50.0,   0.0,   false},
  {kFormants,               15, "formants",                        0,   40,   40, 512, Shape::kHamming, false,   4.6,   0.005, false},
  {kCorrectPitchNarrowBand,   10, "pitch correction, narrow band",   0,   30,   30, 512, Shape::kSine,    false,   4.0,   0.0,   false},
  {kCorrectPitchCepstrum,     28, "pitch correction, cepstrum",      0,   40,   40, 512, Shape::kSine,    false,  50.0,   0.0,   false},
  {kFilterBankSpectrogram,             19, "filter-bank spectrogram",         0,  300,  250,   0, Shape::kSine,    true,    0.0,   0.0,   true},
}};
// clang-format on
}  // namespace

std::span<const SpectrumSettingsEntry> SpectrumSettingsTable() { return kTable; }

// The pointer leads into the constant table, so it stays valid for the whole run; a code without
// an entry gives null.
const SpectrumSettingsEntry* FindSpectrumSettings(int command) {
  auto it = std::find_if(kTable.begin(), kTable.end(), [&](const auto& e) { return e.command == command; });
  return it == kTable.end() ? nullptr : &*it;
}

SpectrumSettings ResolveSpectrumSettings(const SpectrumSettingsEntry& entry, int sample_rate,
                                         double energy_max_db) {
  SpectrumSettings s;
  // At 11025 Hz the wide-band entry takes its fixed 32 samples, so its divisor of 0 is not used,
  // while the narrow-band one gets 11025 / 39 = 282.
  if (sample_rate <= kLowRateLimit) {
    s.frame_length =
        entry.low_rate_fixed_length > 0 ? entry.low_rate_fixed_length : sample_rate / entry.low_rate_divisor;
  } else {
    s.frame_length = sample_rate / entry.high_rate_divisor;
  }
  // At 44100 Hz the narrow-band length 44100 / 39 = 1130 is cut to 512; the filter bank, with cap
  // 0, keeps 44100 / 250 = 176.
  if (entry.max_frame_length > 0) s.frame_length = std::min(s.frame_length, entry.max_frame_length);
  s.window_p = entry.window == Shape::kHamming ? kHammingWindow : kSineWindow;
  // For the LPC spectrum at 60 dB this gives 4.2 - 0.005 * 60 = 3.9. With a slope of 0 the energy
  // has no effect.
  if (!entry.gain_computed_when_drawing) s.gain = entry.gain_base - entry.gain_per_energy_db * energy_max_db;
  return s;
}

bool IsSpectrogramCommand(int command) {
  return std::find(std::begin(kSpectrogramCommands), std::end(kSpectrogramCommands), command) !=
         std::end(kSpectrogramCommands);
}

std::optional<SpectrogramParams> SpectrogramCommandParams(Workspace& ws, int command, double energy_max_db) {
  const SpectrumSettingsEntry* entry = FindSpectrumSettings(command);
  // Both tests are needed: the two pitch correction commands have table entries but are not
  // spectrogram commands.
  if (entry == nullptr || !IsSpectrogramCommand(command)) return std::nullopt;
  const SpectrumSettings settings = ResolveSpectrumSettings(*entry, ws.SampleRate, energy_max_db);
  SpectrogramParams params;
  params.mode = entry->analysis_mode;
  params.frame_length = settings.frame_length;
  params.gain = settings.gain.value_or(0.0);
  if (!entry->window_built_when_drawing) BuildWindow(settings.frame_length, settings.window_p, params.window);
  // Set before the style is read below, and it stays in the workspace, so later spectrograms start
  // from grey scale too.
  if (command == kFilterBankSpectrogram) ws.SpectrogramStyle = kGreyScaleStyle;
  params.style = ws.SpectrogramStyle;
  return params;
}

std::vector<int16_t>& GreyStoreOf(Workspace& ws, int placement) {
  // A placement outside the stores is pulled to the nearest one, so -1 gives store 0.
  return ws.GreyStore[static_cast<size_t>(std::clamp(placement, 0, kGreyStoreCount - 1))];
}

void StoreSpectrogram(Workspace& ws, int placement, const SpectrogramSpan& span,
                      std::optional<std::vector<int16_t>> energies, std::optional<std::vector<int16_t>> grey) {
  ws.SelStart = span.sel_start;
  ws.SelEnd = span.sel_end;
  ws.SpectrogramEnd = span.end;
  ws.ColumnsPerSecond = static_cast<int16_t>(span.columns_per_second);
  // An empty optional means that the drawing computed no new values, and the stored ones are kept.
  if (energies) ws.ColumnEnergyDb = std::move(*energies);
  if (grey) GreyStoreOf(ws, placement) = std::move(*grey);
}

}  // namespace voxtrel
