#pragma once
// The spectrum windows: the single-spectrogram window (form DIALOGF, "单谱图窗口") and the
// two-spectrogram window (form DIALOGE, "谱图窗口"), in whose left or right half a spectrogram is placed so
// that two analyses of the selection can be compared side by side. One process-wide instance of each;
// opening one again replaces it, closing it clears the instance.
//
// A window draws its spectrogram at its first paint (DrawSpectrogram over the workspace values and the
// command's SpectrogramParams) into its own surface, writes back to the workspace what the drawing changed
// (SelStart, SelEnd, SpectrogramEnd, ColumnsPerSecond, ColumnEnergyDb, the placement's GreyStore), keeps a
// snapshot of the surface, and answers every later paint
// request by copying the snapshot back. The two-spectrogram window starts its first paint from the snapshot
// of the previous two-spectrogram window, which outlives that window, so the other half stays visible.
// It draws with its own mode and leaves the main window's AnalysisMode as it found it.
//
// Mouse moves over the plot (grey scale only) show the frequency under the pointer and move a cross-hair;
// the keys D/L (darker, lighter) and F (formant overlay) work on the finished picture and renew the
// snapshot; F1 opens the window's help page.

#include <QDialog>
#include <QImage>
#include <string>

#include "views/spectrogram_drawing.h"
#include "workspace/spectrum_settings.h"

namespace voxtrel {

inline constexpr char kNoSegmentMessage[] = "处理段未定义！";
inline constexpr char kNoSegmentCaption[] = "错误";
inline constexpr char kSpectrogramCountQuestion[] = "窗口中画两个谱图(Yes)?一个谱图(No)？";
inline constexpr char kSpectrogramCountCaption[] = "谱图个数选择";
inline constexpr char kPlacementQuestion[] = "谱图画在左边(Yes)?右边(No)？";
inline constexpr char kPlacementCaption[] = "窗口位置选择";
inline constexpr int32_t kMinSpectrumSelection = 2000;

// The questions and messages of the spectrum windows, answered by the program's dialogs.
class SpectrumPrompts {
 public:
  virtual ~SpectrumPrompts() = default;
  // A Yes/No question; true for Yes.
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
  // A message with an OK button.
  virtual void Tell(const std::string& caption, const std::string& text) = 0;
  // The help could not be shown (F1): an error message that stays on top.
  virtual void TellHelpFailed(const std::string& text) { Tell("", text); }
};

// The help keywords of the windows' pages (help/keywords.txt).
inline constexpr char kSpectrumWindowHelpKeyword[] = "谱图窗口";
inline constexpr char kFilterBankHelpKeyword[] = "滤波器法语谱图";

class SpectrumWindow : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { kSingle, kTwo };
  // params: what the command chose for the view (mode, style, frame length, gain, analysis window); the
  // window keeps its own copy, which the wide band and the formant overlay rebuild as they go.
  SpectrumWindow(Kind kind, const SpectrogramParams& params, int placement, SpectrumPrompts* prompts);
  ~SpectrumWindow() override;

  Kind kind() const { return kind_; }
  int mode() const { return params_.mode; }
  const SpectrogramParams& params() const { return params_; }
  int placement() const { return placement_; }
  const SpectrogramRecord& record() const { return record_; }
  bool needs_drawing() const { return needs_drawing_; }
  int drawings() const { return drawings_; }  // spectrograms computed by this window (0 or 1)
  // What the window shows.
  QImage& surface() { return surface_; }
  const QImage& snapshot() const { return snapshot_; }

  // The key operations, also reachable without a key event.
  void HandleKey(char key);
  void HandleMouseMove(int x, int y);
  // F1: the window's page of the help.
  void ShowHelp();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void DrawFirst();
  void DrawHint();
  void TakeSnapshot();
  void ShowDirect();

  Kind kind_;
  SpectrogramParams params_;
  int placement_;
  SpectrumPrompts* prompts_;
  bool needs_drawing_ = true;
  bool direct_ = false;  // the surface was drawn on directly since the last paint
  int drawings_ = 0;
  SpectrogramRecord record_;
  QImage surface_;
  QImage snapshot_;
  Crosshair crosshair_;
};

// The launcher behind the spectrogram commands: refuses a selection shorter than 2000 samples, asks for
// one or two spectrograms (not for the filter bank or in waterfall style, which always use the
// two-spectrogram window) and for the half, and (re)creates the window. Returns the new window, or null.
SpectrumWindow* OpenSpectrumWindow(const SpectrogramParams& params, SpectrumPrompts& prompts);

SpectrumWindow* SingleSpectrumWindow();
SpectrumWindow* TwoSpectrumWindow();
// The snapshot that the next two-spectrogram window starts from.
QImage& SavedTwoWindowSnapshot();
// Closes both windows and forgets the saved snapshot (tests and program exit).
void CloseSpectrumWindows();

}  // namespace voxtrel
