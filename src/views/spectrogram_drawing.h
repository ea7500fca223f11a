#pragma once
// Drawing of the spectrograms on a Canvas: the grey-scale picture or the waterfall of spectra, the caption,
// the waveform strip, the frequency grid, the formant bars, the filter-bank picture, the keys D, L and F,
// the cross-hair of the frequency readout, and the spectrum-curve plotter of the frame windows. The numbers
// come from dsp/spectrogram.h and dsp/filter_bank_spectrogram.h; nothing here keeps state or touches the
// workspace: the caller passes the values in and stores what comes back.
//
// Layout in the spectrum window (client coordinates, W its width, B its height): frame (PlotLeft − 20, 0)–
// (PlotRight + 20, 279); caption at (PlotLeft + 10, 280); the picture of 256 rows drawn at (PlotLeft, 20),
// bitmap row k (from the bottom) = spectrogram row k; grid lines at y = 280 − m with labels at
// (PlotLeft − 19, 275 − m); formant bars and overlay points at y = 277 − row; the waveform strip in
// (PlotLeft − 1, 300)–(PlotRight, B − 20) around the zero line (B + 280)/2, drawn when the main window's
// ClientHeight exceeds 480, or is below 480 with the hints off.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dsp/window_shapes.h"
#include "dsp/filter_bank_spectrogram.h"
#include "dsp/spectrogram.h"
#include "platform/canvas.h"

namespace voxtrel {

inline constexpr Rgb kSpectrogramGridRed{255, 0, 0};
inline constexpr Rgb kStripGreen{0, 128, 0};
inline constexpr Rgb kWaterfallGreen{0, 64, 0};
inline constexpr Rgb kOverlayGreen{0, 255, 0};
inline constexpr Rgb kCrosshairColour{255, 0, 200};
inline constexpr Rgb kSpectrumCurveRed{200, 0, 0};

inline constexpr char kSingleWindowHint[] = "F 键显示共振峰, D/L键: 加深／淡化谱图";
inline constexpr char kTwoWindowHint[] =
    "对正在画的谱图，F 键显示共振峰, D/L键: 加深／淡化谱图（对倒谱和立体图无效）";
inline constexpr char kNoWaterfallText[] = "本谱图没有立体图";

// What DrawSpectrogram reads: the workspace values and the command's settings.
// The view (signal, rate, view, scale, selection) is the SignalView the struct starts with.
struct SpectrogramDrawInput : SignalView {
  int amplitude_peak = 0;              // AmplitudePeak
  int client_height = 800;             // the main window's ClientHeight
  bool hints_on = true;                // HintsOn
  std::span<const float> pitch_track;  // PitchTrack from ViewStart
  int mode = spectrogram_mode::kWideBand;  // AnalysisMode
  int style = kGreyScaleStyle;         // SpectrogramStyle
  int placement = kSinglePlacement;    // SpectrogramPlacement
  int frame_length = 32;               // FrameLength
  double gain = 4.7;                   // SpectrumGain
};

// What a drawing leaves behind for the workspace and the window.
struct SpectrogramDrawResult {
  PlotGeometry plot;
  SpectrogramSpan span;         // sel_start and sel_end are the new SelStart and SelEnd, end SpectrogramEnd
  bool energies_written = false;
  std::vector<int16_t> energy_db;  // the new ColumnEnergyDb when energies_written
  bool grey_written = false;
  std::vector<int16_t> grey;       // the placement's new GreyStore when grey_written
  int grey_columns = 0;            // columns of the store that hold a drawing
  bool refused = false;            // the filter bank refused a segment longer than it can take
};

// The whole spectrum-window picture for in.mode into a canvas of the window's client size.
SpectrogramDrawResult DrawSpectrogram(Canvas& canvas, const SpectrogramDrawInput& in, AnalysisWindow& window);

// The palatogram view's spectrogram (mode 18) in the main window of width client_width. The analysis reads
// the signal only up to the end of the view, and sets its own column rate and energies before the
// columns read them. spectrogram_end is SpectrogramEnd as the palatogram view set it. The result's span
// holds what the caller stores: SelStart = 0, SelEnd = ViewLength, ColumnsPerSecond, and the energies.
SpectrogramDrawResult DrawPalatogramSpectrogram(Canvas& canvas, const SpectrogramDrawInput& in, int client_width,
                                                int32_t spectrogram_end, AnalysisWindow& window);

// The red kilohertz grid with its labels between x_left and x_right: lines at y = base − m, labels at
// (label_x, base − 5 − m).
void DrawFrequencyGrid(Canvas& canvas, int sample_rate, int x_left, int x_right, int base, int label_x);

// What the window recorded of the spectrogram it shows, for the keys.
struct SpectrogramRecord {
  int placement = kSinglePlacement;
  int mode = spectrogram_mode::kWideBand;
  int style = kGreyScaleStyle;
  PlotGeometry plot;
  int sample_rate = 11025;
  int32_t view_length = 0;
  int32_t start = 0;
  int32_t end = 0;
  int columns_per_second = 1;
  double samples_per_column = 1.0;
  int column_count = 0;
};
// The record of a finished drawing: the span as drawn (after a short selection was widened).
SpectrogramRecord RecordOf(const SpectrogramDrawInput& in, const SpectrogramDrawResult& result);

// Keys D and L. Re-shades the store in place and redraws the picture, the grid lines and the hint; does
// nothing (and returns false) in waterfall style and for the cepstrum.
bool ShadeSpectrogram(Canvas& canvas, const SpectrogramRecord& record, std::vector<int16_t>& store,
                      ShadeDirection direction);
// Key F: the first five LPC formants of every column as green points. Does nothing (returns false) in
// waterfall style, for the cepstrum, or once the view length differs from the recorded one.
bool OverlayFormants(Canvas& canvas, const SpectrogramRecord& record, Samples signal, int amplitude_peak,
                     int32_t current_view_length, AnalysisWindow& window);

// The hint line of the window (single window at (40, 22), two-spectrogram window at (100, 2)).
void DrawSpectrumHint(Canvas& canvas, int placement);

// The cross-hair that follows the pointer: the pixels under the old arms are put back, those under the new
// ones saved, and a cross of ±20 pixels (centre excluded) drawn.
class Crosshair {
 public:
  void Reset() { shown_ = false; }
  void MoveTo(Canvas& canvas, int x, int y);
  bool shown() const { return shown_; }

 private:
  static constexpr int kSaved = 30;
  static constexpr int kArm = 20;
  bool shown_ = false;
  int x_ = 0, y_ = 0;
  std::vector<Rgb> horizontal_, vertical_;
};

// The frequency under the pointer, or nothing outside the plot: (280 − y)·SampleRate/512 for spectra,
// SampleRate/(277 − y) (halved above 22050 Hz) for the cepstrum (y ≤ 260).
struct FrequencyReadout {
  bool inside = false;
  int value = 0;
  std::string text;  // formatted for the window
};
FrequencyReadout ReadFrequency(const SpectrogramRecord& record, int x, int y, bool two_window);

// The spectrum-curve plotter of the frame windows: one curve of `values` from (x, base_y), point i at
// (x + i, base_y − ⌊values[first + i]⌋), at most 120 pixels high, closed by a line to (x + 255, base_y),
// in the current pen. Nothing is hidden (the horizon starts at 480 for every curve).
void PlotSpectrumCurve(Canvas& canvas, int x, int base_y, std::span<const double> values, int first = 0);
// One waterfall line through the caller's horizon, in the current pen.
void DrawWaterfallLine(Canvas& canvas, int x, int base_y, int scale, std::span<const double> values, int first,
                       std::span<int16_t> horizon);

}  // namespace voxtrel
