#pragma once
// The spectrogram of a stretch: one short-time analysis per picture column, turned into grey levels, and
// the numbers the drawing places around it (grid, formant bars, waterfall lines). Pure functions of their
// inputs; the drawing in views/ puts the results on a canvas.
//
// Plot geometry, from the width W of the window's client area and the placement (0 single window, 1 left
// and 2 right half of the two-spectrogram window): (PlotLeft, PlotRight) = (20, W − 20), (20, W/2 − 20),
// (W/2 + 20, W − 20); ColumnCount = PlotRight − PlotLeft − 2 (the filter bank uses PlotRight − PlotLeft).
// Row k (0 … 255) shows k·SampleRate/512 Hz.
//
// Time span (ResolveSpectrogramSpan):
//   1. A selection shorter than SampleRate/10 is widened to one second from SelStart.
//   2. Grey scale: ColumnsPerSecond = ColumnCount·SampleRate / (SelEnd − SelStart), so that the selection
//      fills the width, end E = SelEnd. Waterfall: ColumnsPerSecond = 300, ColumnCount = 100 and
//      E = SelStart + SampleRate/3 (100 spectra 3.3 ms apart).
//   3. P = SampleRate / ColumnsPerSecond samples per column. E is kept within SelStart + ColumnCount·P
//      (the columns reach no further) and then within the view; SpectrogramEnd = SelEnd = E.
//
// Columns (ComputeSpectrogramColumns), j = 0 … ColumnCount − 1 at pos = SelStart + ⌊j·P⌋, stopping at the
// first column with pos + N past the view or pos past E:
//   wide band (11, and 18 in the palatogram view): the sine window of Lw = 32 samples up to 12000 Hz, else
//     SampleRate/352, shortened to the pitch period T of the 10 ms frame at pos when 10 < T and ⌊T⌋ < Lw
//     (the window never spans more than one period); the window is rebuilt only when Lw changes. The frame
//     length N stays: the window's zeros cut the frame;
//   wide and narrow band (11, 17, 18): FrameSpectrumDb (flag 1), boosted at onsets by the column energies
//     (see ColumnEnergies) of this spectrogram;
//   LPC (12): LpcSpectrum (flag 1, order 16); homomorphic (13): CepstralSpectrum mode 1; cepstrum (14):
//     CepstralSpectrum mode 0, row k showing quefrency k; formants (15): LpcSpectrum then PickFormants,
//     at most five formants used.
//   Negative values become 0. Grey level g = 255 − ⌊gain·v[k]⌋ limited to 0 … 255 (white = nothing).
//   Formants in grey scale: the column is white except a bar per formant (F, B) centred on row
//   r = ⌊F·512/SampleRate⌋ (at most 255), half height ⌊B·256/SampleRate⌋, cut at rows 0 and 255, shaded
//   255 − ⌊gain·v[r]⌋ (at least 0).
//
// Column energies (ColumnEnergies), read by the onset boost of the wide-band frames: ColumnEnergyDb[j] =
// ⌊FrameEnergyDb(pos, SampleRate/TimeScale)⌋ at the same positions; the pass ends after the first column
// with pos past E or pos + N past the view (that column is still stored).
//
// Grid (FrequencyGrid): one red line per kilohertz, s = 512000/SampleRate rows apart (one per 2 kHz, s =
// 1024000/SampleRate, above 20000 Hz); t from ⌊s⌋ in steps of s while t < 256, line at row offset
// m = ⌊t⌋ labelled ⌊m/s + 0.5⌋ kHz (⌊2m/s + 0.5⌋ above 20000 Hz), of which two characters show. The
// cepstrum grid marks the periods of 100 … 500 Hz at quefrency SampleRate/f (the frame is decimated above
// 22050 Hz, so (SampleRate/2)/f there), unlabelled at 400 Hz.
//
// Shading (ShadeGreyLevels, keys D and L): g' = 8·(g − 255)/7 + 255 (darker) or 7·(g − 255)/8 + 255
// (lighter), integer division truncating toward zero; a negative result is stored as 0.
//
// Waterfall line (WaterfallLine), hidden lines removed against a horizon (the smallest y drawn so far in
// each x): start (x, baseY) when baseY ≤ horizon[x] (which becomes baseY), else (x, horizon[x]); point i
// at y = baseY − ⌊v[first+i]/scale⌋, no higher than baseY − 120; a point below the horizon runs along it;
// a last point (x + 255, baseY). The frame-spectrum plots of the tool windows use the same line with a
// horizon that hides nothing.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "dsp/window_shapes.h"
#include "dsp/formants.h"
#include "dsp/signal_view.h"
#include "dsp/spectral_context.h"

namespace voxtrel {

inline constexpr int kSpectrogramRows = 256;
inline constexpr int kGreyWhite = 255;
inline constexpr int kPlotMargin = 20;               // PlotLeft − window edge, window edge − PlotRight
inline constexpr int kPlotColumnInset = 2;           // ColumnCount = PlotRight − PlotLeft − 2
inline constexpr int kShortSelectionDivisor = 10;    // selections under SampleRate/10 are widened
inline constexpr int kWaterfallColumnsPerSecond = 300;
inline constexpr int kWaterfallColumns = 100;
inline constexpr int kWaterfallSecondsDivisor = 3;   // the waterfall spans SampleRate/3 samples
inline constexpr int kWideBandLowRateLimit = 12000;
inline constexpr int kWideBandLowRateWindow = 32;
inline constexpr int kWideBandRateDivisor = 352;
inline constexpr double kShortestWindowPeriod = 10.0;  // a pitch period shortens the window above this
inline constexpr int kPitchFramesPerSecond = 100;       // PitchTrack holds one value per 10 ms
inline constexpr int kSpectrogramLpcOrder = 16;
inline constexpr int kSpectrogramFormants = 5;
inline constexpr int kWaterfallRise = 120;  // a waterfall or spectrum line rises at most this far
inline constexpr int kSpectralFlag = 1;     // pre-emphasis 0.95 and the display floors

enum SpectrogramStyleValue : int16_t { kWaterfallStyle = 0, kGreyScaleStyle = 1 };
enum SpectrogramPlacementValue : int16_t { kSinglePlacement = 0, kLeftPlacement = 1, kRightPlacement = 2 };

// Values of AnalysisMode that choose the analysis.
namespace spectrogram_mode {
inline constexpr int kWideBand = 11;
inline constexpr int kLpc = 12;
inline constexpr int kHomomorphic = 13;
inline constexpr int kCepstrum = 14;
inline constexpr int kFormants = 15;
inline constexpr int kNarrowBand = 17;
inline constexpr int kPalatogramView = 18;
inline constexpr int kFilterBank = 19;
}  // namespace spectrogram_mode

struct PlotGeometry {
  int plot_left = 0;
  int plot_right = 0;
  int column_count = 0;
};
PlotGeometry SpectrogramPlot(int width, int placement, bool filter_bank = false);

struct SpectrogramSpan {
  int32_t sel_start = 0;
  int32_t sel_end = 0;  // SelEnd after drawing: the spectrogram's end
  int32_t end = 0;      // SpectrogramEnd
  int columns_per_second = 1;
  int column_count = 0;
  double samples_per_column = 1.0;  // P
};
SpectrogramSpan ResolveSpectrogramSpan(int32_t sel_start, int32_t sel_end, int32_t view_start,
                                       int32_t view_length, int sample_rate, int column_count, int style);

// The wide-band window length at this rate for a pitch period (0 or 1 where there is no pitch).
int WideBandWindowLength(int sample_rate, double pitch_period);

// What a spectrogram reads: the view (signal, SampleRate, ViewStart, ViewLength, TimeScale) and the
// analysis.
struct SpectrogramInput : SignalView {
  int amplitude_peak = 0;    // AmplitudePeak
  std::span<const float> pitch_track;  // PitchTrack: periods per 10 ms frame from ViewStart
  int mode = spectrogram_mode::kWideBand;
  int style = kGreyScaleStyle;
  int frame_length = 32;     // N (FrameLength)
  double gain = 4.7;         // SpectrumGain
  SpectrogramSpan span;
};

struct SpectrogramColumns {
  int column_count = 0;
  int columns_analysed = 0;          // the columns before the loop stopped
  std::vector<int16_t> energy_db;    // ColumnEnergyDb as stored (wide and narrow band)
  // Grey levels, 256 per column (row k of column j at j·256 + k), white where nothing was analysed; in
  // waterfall style they are left white.
  std::vector<int16_t> grey;
  std::vector<std::array<double, kSpectrumBins>> spectra;  // waterfall style: v of each analysed column
  std::vector<Formants> formants;                          // formants (15): those of each column
};

// The energies of the onset boost (modes 11, 17 and 18).
std::vector<int16_t> ColumnEnergies(const SpectrogramInput& input);

// window is the analysis window the command built; the wide band rebuilds it as it goes.
SpectrogramColumns ComputeSpectrogramColumns(const SpectrogramInput& input, AnalysisWindow& window);

// One grey level per analysed value.
inline int GreyLevel(double gain, double value) {
  const int g = kGreyWhite - static_cast<int>(gain * value);
  return g < 0 ? 0 : (g > kGreyWhite ? kGreyWhite : g);
}

// The palatogram view's spectrogram (mode 18) in a main window W pixels wide: columns per second R and
// ColumnCount, and the picture width.
struct PalatogramSpectrogramLayout {
  int columns_per_second = 100;
  int column_count = 0;
  int picture_width = 0;
};
PalatogramSpectrogramLayout PalatogramSpectrogramLayoutFor(int client_width);

// The picture of a grey store: width column_count reduced to a multiple of 4, height 256, 24-bit, rows
// top-down (row k of the spectrogram at row 255 − k), red = green = blue = g (levels above 255 shown white).
struct GreyPicture {
  int width = 0;
  int height = kSpectrogramRows;
  std::vector<uint8_t> rgb;  // width × height × 3
};
GreyPicture MakeGreyPicture(std::span<const int16_t> grey, int column_count);

// Keys D and L over the first `columns` columns of the store.
enum class ShadeDirection { kDarker, kLighter };
void ShadeGreyLevels(std::span<int16_t> grey, int columns, ShadeDirection direction);
int ShadeLevel(int g, ShadeDirection direction);

struct GridLine {
  int offset = 0;      // m: the line lies at y = 280 − m (cepstrum: y = 277 − offset)
  std::string label;   // as drawn (empty: no label)
};
std::vector<GridLine> FrequencyGrid(int sample_rate);
std::vector<GridLine> CepstrumGrid(int sample_rate);
// The redrawn grid after D and L: integer spacing 512000/SampleRate at every rate, no labels.
std::vector<int> ShadingGridOffsets(int sample_rate);

// The F key: the first five formants of the LPC spectrum of each column, as (column, row) points.
struct FormantPoint {
  int column = 0;
  int row = 0;
};
struct FormantOverlayInput {
  Samples signal;
  int sample_rate = 11025;  // the rate recorded when the spectrogram was drawn
  int32_t start = 0;        // its first sample
  int32_t end = 0;          // its last position (SpectrogramEnd)
  double samples_per_column = 1.0;
  int column_count = 0;
  int amplitude_peak = 0;
};
std::vector<FormantPoint> FormantOverlay(const FormantOverlayInput& input, AnalysisWindow& window);
// FrameLength of the overlay: SampleRate/40, at most 512.
int FormantOverlayFrameLength(int sample_rate);

struct PlotPoint {
  int x = 0, y = 0;
  friend bool operator==(const PlotPoint&, const PlotPoint&) = default;
};
// The polyline of one waterfall line; horizon is updated. Indices outside the horizon count as unhidden.
std::vector<PlotPoint> WaterfallLine(int x, int base_y, int scale, std::span<const double> v, int first,
                                     std::span<int16_t> horizon);
inline constexpr int kWaterfallHorizonStart = 700;
inline constexpr int kWaterfallHorizonSize = 1280;
inline constexpr int kSpectrumPlotHorizon = 480;

}  // namespace voxtrel
