#pragma once
// The spectrogram commands of the menu: wide band (170), narrow band (180), LPC (190), homomorphic (200),
// cepstrum (205), formants (210) and the filter bank (40066). Each takes FrameLength, SpectrumGain and the
// analysis window from the settings table (SpectrogramCommandParams, workspace/spectrum_settings.h) and
// hands them to the spectrum window it opens, which draws with its own spectral mode; the main window's
// AnalysisMode is left as it was (a frequency-domain pitch view or a chosen area stays what it is). The
// filter bank also forces the grey-scale style.


#include "window/spectrum_windows.h"
#include "workspace/spectrum_settings.h"

namespace voxtrel {

class Dialogs;

// The spectrum windows' questions and messages through the program's dialogs: questions as Yes/No boxes,
// messages as OK boxes without an icon. The windows keep a pointer to it for the messages of their
// drawing, so it must live as long as they do (the main window keeps one).
class DialogsPrompts : public SpectrumPrompts {
 public:
  explicit DialogsPrompts(Dialogs& dialogs) : dialogs_(dialogs) {}
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  void Tell(const std::string& caption, const std::string& text) override;
  void TellHelpFailed(const std::string& text) override;

 private:
  Dialogs& dialogs_;
};

// energy_max_db: EnergyMaxDb of the view (the LPC and formant gains fall with it). Returns the window
// opened, or null when the launcher refused.
SpectrumWindow* RunSpectrogramCommand(int command, double energy_max_db, SpectrumPrompts& prompts);

}  // namespace voxtrel
