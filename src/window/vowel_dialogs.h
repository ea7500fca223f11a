#pragma once
// The vowel charts' modal dialogs over their Designer forms (control ids as object names), each reading
// and returning its values; and the segment chart tool window (form DIALOGH). Not yet wired to the menu:
// the commands that open them come with the window's command plumbing.
//
//   ShapeDialog          DIALOG8   "插入点形状选择"       radio 1010 … 1013, 1030: shapes 0 … 4
//   ManualPointDialog    DIALOGQ   "人工加入元音图的一点"   edits 1000 (F1) and 1008 (F2)
//   ReferencePitchDialog DIALOGP   "输入某说话人的参考音高值" edit 1000, OK only
//   MeanVowelDialog      DIALOG11  "调入统计平均元音位置"   radio 1010 … 1013, 1030, 1037: groups 0 … 5
//   VowelSegmentWindow   DIALOGH   "一段元音的元音图"      modeless, one instance; draws its chart once
//                                                     and repaints from the snapshot

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "vowel/segment_series.h"

class QRadioButton;
class QLineEdit;

namespace voxtrel {

class ShapeDialog : public QDialog {
  Q_OBJECT
 public:
  // The button of `current` is selected on opening.
  explicit ShapeDialog(int current, QWidget* parent = nullptr);
  // The selected shape (0 … 4); what OK stores in CurrentShape.
  int shape() const;

 private:
  std::vector<QRadioButton*> buttons_;
};

class ManualPointDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ManualPointDialog(QWidget* parent = nullptr);
  std::string f1_text() const;
  std::string f2_text() const;

 private:
  QLineEdit* f1_;
  QLineEdit* f2_;
};

class ReferencePitchDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ReferencePitchDialog(QWidget* parent = nullptr);
  // The edit read as an unsigned integer, 0 when it is not a number.
  uint32_t value() const;

 private:
  QLineEdit* edit_;
};

class MeanVowelDialog : public QDialog {
  Q_OBJECT
 public:
  // The remembered group's button is selected on opening. Both buttons close the dialog.
  explicit MeanVowelDialog(int remembered, QWidget* parent = nullptr);
  int group() const;

 private:
  std::vector<QRadioButton*> buttons_;
};

class VowelSegmentWindow : public QDialog {
  Q_OBJECT
 public:
  VowelSegmentWindow(std::vector<vowel::SeriesFrame> series, bool connect);
  const QImage& snapshot() const { return snapshot_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<vowel::SeriesFrame> series_;
  bool connect_;
  bool drawn_ = false;
  QImage snapshot_;
};

// Destroys an open segment chart window and creates, shows and focuses a new one.
VowelSegmentWindow* OpenVowelSegmentWindow(std::vector<vowel::SeriesFrame> series, bool connect);
VowelSegmentWindow* CurrentVowelSegmentWindow();
void CloseVowelSegmentWindow();

}  // namespace voxtrel
