#pragma once
// The label editor (form DIALOGJ, "增减标志"): a modeless tool window with one process-wide instance over
// the recording of the workspace. It draws into its own surface and takes a snapshot that the paint event
// blits; zoom, scroll, the marker and label tools, segment save and the label file go through the core
// rules of labels/. A segment plays through the main window's player (one output at a time) as a block of
// the editor's own: its end leaves the main window as it was, and a segment started while the main window
// plays stops that playback the way its stop does.
//
// The tiers are the workspace's (Workspace::Labels): loaded with their sound file, kept while the window
// closes and opens again, and empty for any other signal.
//
// InsertTextDialog (form DIALOG7, "插入字符"): the text and size of an inserted character; every opening
// starts at the middle size.

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>

#include "labels/label_set.h"
#include "labels/label_spectrogram.h"
#include "labels/label_view.h"
#include "views/label_drawing.h"

class QRadioButton;
class QLineEdit;

namespace voxtrel {

struct Workspace;
class Dialogs;
class WavePlayer;

inline constexpr int kLabelClientWidth = 1040;
inline constexpr int kLabelSurfaceHeight = 440;

class LabelWindow : public QDialog {
  Q_OBJECT
 public:
  LabelWindow(Workspace& ws, Dialogs& dialogs, WavePlayer& player);
  const QImage& snapshot() const { return snapshot_; }
  const labels::LabelView& view() const { return view_; }
  // The button of a control id, as a click on it.
  void Press(int button);
  // Clicks and moves in client coordinates (what the mouse events pass on).
  void ClickAt(int x, int y);
  void MoveAt(int x, int y);
  // The tiers were replaced from outside the editor (a TextGrid import): drawn again.
  void LabelsReplaced() { Redraw(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void Redraw();
  void Snapshot();
  void Tell(const char* text);
  void PlaySegment(labels::Segment segment);
  void SaveSegment(labels::Segment segment);
  void SaveLabelFile();
  int32_t Count() const;

  Workspace& ws_;
  Dialogs& dialogs_;
  WavePlayer& player_;
  labels::LabelView view_;
  labels::ScrollThumb thumb_;
  labels::LabelSpectrogram band_;
  bool band_valid_ = false;
  CursorLine cursor_;
  QImage surface_;
  QImage snapshot_;
};

// Destroys an open label window and creates, shows and focuses a new one.
LabelWindow* OpenLabelWindow(Workspace& ws, Dialogs& dialogs, WavePlayer& player);
LabelWindow* CurrentLabelWindow();
void CloseLabelWindow();

class InsertTextDialog : public QDialog {
  Q_OBJECT
 public:
  explicit InsertTextDialog(QWidget* parent = nullptr);
  // The edit field in GBK with the IPA codes, at most 9 bytes (empty when cancelled).
  std::string text() const;
  uint8_t size() const;

 private:
  QLineEdit* edit_;
  QRadioButton* buttons_[3];
};

}  // namespace voxtrel
