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

SpectrumWindow* RunSpectrogramCommand(int command, double energy_max_db, SpectrumPrompts& prompts) {
  Workspace& ws = TheWorkspace();
  const std::optional<SpectrogramParams> params = SpectrogramCommandParams(ws, command, energy_max_db);
  if (!params) return nullptr;
  ws.AnalysisMode = static_cast<int16_t>(params->mode);
  SpectrumWindow* window = OpenSpectrumWindow(*params, prompts);
  ws.AnalysisMode = mode::Waveform;
  return window;
}

}  // namespace voxtrel
