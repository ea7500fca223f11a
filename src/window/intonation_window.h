#pragma once
// The intonation window (form DIALOGM, "语句的语调分析"), opened by "选定语音段的语调分析" (40106): the pitch
// panel of the selected sentence, in which clicks set and remove segment boundaries and determine each
// segment's pitch range, the range plot, and the buttons that save, load, report and make a training range.
// One process-wide instance; opening it again replaces it, closing it clears the instance.
//
// The window draws into its own surface (DrawIntonationWindow) whenever its mode or its analysis changes,
// keeps a snapshot of it and answers a paint request by copying the snapshot back; the blue cursor of the
// set-boundaries tool is drawn onto the surface over the snapshot and restores the pixels it covered.
// The records of the data file last saved or loaded (slots 1 ... 5), the averaged record (slot 6), that
// file's path and the training range live for the run of the program, beyond any one window.

#include <QDialog>
#include <QImage>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "intonation/intonation_record.h"
#include "intonation/intonation_report.h"
#include "intonation/pitch_range.h"
#include "intonation/sentence_analysis.h"
#include "workspace/command_table.h"

namespace voxtrel {

class Dialogs;

// The button ids of the form (object names c<id>).
namespace intonation_button {
inline constexpr int kSetBoundaries = 1048;
inline constexpr int kDeleteBoundaries = 1049;
inline constexpr int kDetermineRanges = 1050;
inline constexpr int kDrawRangePlot = 1051;
inline constexpr int kSave = 1;
inline constexpr int kShowLoaded = 1052;
inline constexpr int kLoad = 1053;
inline constexpr int kMakeTraining = 1054;
}  // namespace intonation_button

inline constexpr char kIntonationHelpKeyword[] = "语调分析";

// What lives for the run of the program.
struct IntonationStore {
  std::array<IntonationRecord, kAverageSlot + 1> records{};  // 1 ... 5 the file's records, 6 the average
  bool averaged = false;                    // slot 6 holds the average of the records last reported
  std::string data_path;                    // the data file last saved or loaded
  TrainingRange training;
};
IntonationStore& TheIntonationStore();

class IntonationWindow : public QDialog {
  Q_OBJECT

 public:
  IntonationWindow(Dialogs& dialogs, const SentencePitch& pitch, const IntonationRecord& record, int32_t sample_rate);
  ~IntonationWindow() override;

  int16_t mode() const { return mode_; }
  int16_t range_state() const { return range_state_; }
  int16_t record_count() const { return record_count_; }
  const IntonationRecord& record() const { return record_; }
  const SentencePitch& pitch() const { return pitch_; }
  const QImage& surface() const { return surface_; }
  const QImage& snapshot() const { return snapshot_; }

  // The button with this id, as a click on it does (also reachable without a click).
  void PressButton(int id);
  // A left click and a mouse move at client coordinates.
  void HandleClick(int x, int y);
  void HandleMouseMove(int x, int y);
  // What a paint request does: the first paint draws the window, later ones copy the snapshot back.
  void PaintRequest();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Redraw();
  void Tell(const std::string& text, const std::string& caption = "", bool error_icon = false);
  bool AskYesNo(const std::string& text, const std::string& caption = "");
  void DetermineRangeAt(int x);
  void RemoveCursor();

  void SaveRecord();
  void DrawRangePlot();
  void LoadRecords();
  void ShowLoaded();
  void MakeTraining();

  Dialogs& dialogs_;
  SentencePitch pitch_;
  IntonationRecord record_;
  int32_t sample_rate_;
  int16_t mode_ = 0;
  int16_t range_state_ = 0;
  int16_t record_count_ = 0;
  QImage surface_;
  QImage snapshot_;
  int cursor_x_ = -1;              // the blue cursor's column, −1 when none is drawn
  std::vector<QRgb> under_cursor_;  // the pixels it covers
};

// Command 40106: the checks, the questions and the analysis, then the window (null when refused).
IntonationWindow* OpenIntonationWindow(Dialogs& dialogs);
IntonationWindow* TheIntonationWindow();
void CloseIntonationWindow();

// The command for the main window's handler table.
void RegisterIntonationHandlers(Dialogs& dialogs, std::map<CommandCode, std::function<void()>>& handlers);

}  // namespace voxtrel
