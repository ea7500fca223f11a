#pragma once
// The settings dialog DIALOG1: the sampling rate at which the store is read and the next recording runs,
// the spectrogram style, and the loudness that starts an automatic recording as a percentage of the
// default threshold (recording_level.h has the mapping and the arrow steps).
//
// The dialog works on copies; only Accept-ing it yields new values, so Cancel changes nothing. The rate
// button chosen at the previous opening is remembered for a rate that has no button.
// Scripts operate the same dialog by naming its controls (ApplyScript), so that a script sees exactly what
// a user's clicks would do.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "workspace/signal_commands.h"

namespace Ui {
class DIALOG1;
}

namespace voxtrel {

class SettingsDialog : public QDialog {
 public:
  // `remembered_rate_button`: the rate button selected at the previous opening (0: none); kept up to date
  // while the dialog is open.
  // `choose_model`: the open dialog of the model voice's button (nothing when cancelled).
  using ModelChooser = std::function<std::optional<std::string>()>;
  SettingsDialog(QWidget* parent, const SettingsValues& current, int* remembered_rate_button,
                 ModelChooser choose_model = {});
  ~SettingsDialog() override;

  // The working values as the controls stand.
  SettingsValues Working() const;
  // The percentage shown in field 1000.
  std::string ShownPercent() const;

  // Control operations, as the user would make them.
  void ClickRate(int control_id);   // 280, 282, 283, 284
  void ClickStyle(int control_id);  // 285, 286
  void ArrowUp();
  void ArrowDown();
  void TypePercent(const std::string& text);
  void SetLivePitch(bool on);
  // A model file (empty: "参考语音" off).
  void SetModelVoice(const std::string& path);

  // Runs space-separated control operations: a control id (280 … 286), "up", "down", "1000=TEXT" (typed
  // into the field), "live=on" / "live=off", "model=PATH" (the model chosen) / "model=off", and at the end "ok"/"1" or "cancel"/"2" (ok when neither is given). Returns whether
  // the dialog was confirmed; an unknown word cancels it and is reported in `error`.
  bool ApplyScript(std::string_view operations, std::string* error);

 private:
  void ReadField();
  void ShowPercent();
  void ReadModelControls();

  std::unique_ptr<Ui::DIALOG1> form_;
  int* remembered_rate_button_;
  SettingsValues working_;
  ModelChooser choose_model_;
};

}  // namespace voxtrel
