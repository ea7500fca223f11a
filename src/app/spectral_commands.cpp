/*
 * Turns a menu code into a complete setup, then lends the caller's mode variable to the spectral
 * window while it opens. The first step only computes and changes no state, so a refused code
 * leaves the mode untouched.
 */
#include "app/spectral_commands.h"

#include <algorithm>
#include <array>

#include "app/workspace.h"

namespace voxtrel {
namespace {

constexpr std::array<CommandCode, 7> kSpectralCommands{kWideBandCommand,    kNarrowBandCommand, kLpcSpectrumCommand,
                                                       kHomomorphicCommand, kCepstrumCommand,   kFormantsCommand,
                                                       kFilterBankCommand};

}  // namespace

std::optional<SpectralCommandSetup> SpectralCommandPrologue(CommandCode code, int sample_rate,
                                                            double energy_max_db) {
  // Checked ahead of the settings lookup, so a code outside this list is refused even if the table
  // has an entry for it.
  if (std::find(kSpectralCommands.begin(), kSpectralCommands.end(), code) == kSpectralCommands.end()) {
    return std::nullopt;
  }
  const SpectrumSettingsEntry* entry = FindSpectrumSettings(code);
  if (entry == nullptr) return std::nullopt;
  SpectralCommandSetup setup;
  setup.command = code;
  setup.analysis_mode = static_cast<int16_t>(entry->analysis_mode);
  setup.settings = ResolveSpectrumSettings(*entry, sample_rate, energy_max_db);
  setup.window = entry->window;
  setup.filter_bank_style = code == kFilterBankCommand;
  return setup;
}

void RunSpectralCommand(const SpectralCommandSetup& setup, int16_t& analysis_mode,
                        const std::function<void(const SpectralCommandSetup&)>& open_window) {
  analysis_mode = setup.analysis_mode;
  open_window(setup);
  // Sets the waveform mode whatever the mode was before, so open_window must finish all work that
  // depends on the spectral mode before it returns.
  analysis_mode = mode::Waveform;
}

}  // namespace voxtrel
