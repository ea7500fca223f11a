#include "window/spectrum_commands.h"

#include "platform/dialogs.h"
#include "workspace/spectrum_settings.h"
#include "workspace/workspace.h"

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

SpectrumWindow* RunSpectrogramCommand(int command, double energy_max_db, SpectrumPrompts& prompts) {
  Workspace& ws = TheWorkspace();
  const std::optional<SpectrogramParams> params = SpectrogramCommandParams(ws, command, energy_max_db);
  if (!params) return nullptr;
  // The spectrogram is the window's own (it draws with its mode); the main window goes on showing what it
  // showed, in the mode that shows it.
  SpectrumWindow* window = OpenSpectrumWindow(*params, prompts);
  return window;
}

}  // namespace voxtrel
