#pragma once
// The frame window (form DIALOGD, "帧参数（LTA 谱）/波形"): one process-wide modeless instance with its own
// surface, shared by the frame parameters, the two-frame comparison and the long-term average spectrum.
// Opening it again replaces the old one; closing clears the instance. The commands that open it are in
// main_window_frame.cpp.
//
//   mode 9  frame parameters: recomputed from its input on every paint request of the surface
//   mode 8  two-frame comparison: voiced or not is asked once, when the window opens
//   mode 7  LTA: computed in steps on the GUI thread's timer, the picture growing every 100 frames, then
//           the two buttons and mode 4
//   mode 4  the stored picture; the buttons save the LTA or compare it with a saved one

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <memory>
#include <optional>

#include "frame/frame_parameters.h"
#include "frame/lta.h"

namespace voxtrel {

class Dialogs;

struct LtaStretch {
  std::span<const int16_t> signal;  // SignalBuffer[0 … SampleCount − 1]; must outlive the window
  int32_t sample_rate = 11025;
  int32_t left_mark = 0, right_mark = 0;
};

class FrameWindow : public QDialog {
  Q_OBJECT
 public:
  FrameWindow(frame::FrameWindowMode mode, Dialogs& dialogs);
  frame::FrameWindowMode mode() const { return mode_; }
  const QImage& surface() const { return surface_; }
  bool LtaReady() const { return lta_ready_; }
  const frame::LtaSpectrum& CurrentLta() const { return lta_; }

  void ShowFrameParameters(const frame::FrameParametersInput& input);
  void ShowTwoFrames(const frame::TwoFrameInput& input);
  void ComputeLta(const LtaStretch& stretch);
  // Runs the LTA to its end at once (tests, scripts).
  void FinishLta();
  // The clicks of the two drawn buttons (client coordinates).
  void Click(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void StepLta();
  void DrawLtaDone();
  void SaveLta();
  void CompareWithSaved();

  frame::FrameWindowMode mode_;
  Dialogs& dialogs_;
  QImage surface_;
  std::optional<frame::FrameParametersInput> frame_input_;
  std::optional<frame::TwoFrameInput> two_frame_input_;
  LtaStretch stretch_;
  std::unique_ptr<frame::LtaAccumulator> accumulator_;
  QTimer lta_timer_;
  frame::LtaSpectrum lta_{};
  bool lta_ready_ = false;
};

// Destroys an open frame window and creates, shows and focuses a new one in `mode`.
FrameWindow* OpenFrameWindow(frame::FrameWindowMode mode, Dialogs& dialogs);
FrameWindow* CurrentFrameWindow();
void CloseFrameWindow();

}  // namespace voxtrel
