#include "window/spectrum_commands.h"

#include "workspace/workspace.h"
#include "dsp/spectrogram_state.h"
#include "dsp/spectrum_settings.h"
#include "platform/dialogs.h"

namespace voxtrel {

bool DialogsPrompts::AskYesNo(const std::string& caption, const std::string& text) {
  return dialogs_.Message(caption, text, MessageIcon::kQuestion, MessageButtons::kYesNo) == DialogAnswer::kYes;
}

void DialogsPrompts::Tell(const std::string& caption, const std::string& text) {
  dialogs_.Message(caption, text, MessageIcon::kNone, MessageButtons::kOk);
}

void DialogsPrompts::TellHelpFailed(const std::string& text) {
  dialogs_.Message("", text, MessageIcon::kError, MessageButtons::kOk, true);
}

bool IsSpectrogramCommand(int command) {
  switch (command) {
    case kWideBandCommand:
    case kNarrowBandCommand:
    case kLpcSpectrumCommand:
    case kHomomorphicCommand:
    case kCepstrumCommand:
    case kFormantsCommand:
    case kFilterBankCommand:
      return true;
    default:
      return false;
  }
}

SpectrumWindow* RunSpectrogramCommand(int command, double energy_max_db, SpectrumPrompts& prompts) {
  const SpectrumSettingsEntry* entry = FindSpectrumSettings(command);
  if (entry == nullptr || !IsSpectrogramCommand(command)) return nullptr;
  Workspace& ws = TheWorkspace();
  SpectrogramState& st = TheSpectrogramState();
  const SpectrumSettings settings = ResolveSpectrumSettings(*entry, ws.SampleRate, energy_max_db);
  st.FrameLength = static_cast<int16_t>(settings.frame_length);
  if (settings.gain) st.SpectrumGain = *settings.gain;
  if (!entry->window_built_when_drawing) BuildWindow(settings.frame_length, settings.window_p, st.Window);
  if (command == kFilterBankCommand) st.SpectrogramStyle = kGreyScaleStyle;
  // The spectrogram is the window's own (it draws with its mode); the main window goes on showing what it
  // showed, in the mode that shows it.
  SpectrumWindow* window = OpenSpectrumWindow(entry->analysis_mode, prompts);
  return window;
}

}  // namespace voxtrel
