/*
 * Draws spectrogram pictures on a Canvas and handles the later actions on them: shading, formant
 * overlay, crosshair and frequency readout. A drawing call resolves the time span, has the
 * analysis code compute the columns, paints them with grid and caption, and returns the geometry,
 * span and any levels or energies in a result. RecordOf condenses that result into a record, and
 * the shading, overlay and readout functions work from this record instead of the current
 * selection. Grey levels are stored column by column, kSpectrogramRows per column with row 0 at
 * the bottom. Functions that select a coloured pen put the black one back before they return.
 */
#include "views/spectrogram_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <QImage>

namespace voxtrel {

namespace {
constexpr int kFrameBottom = 279;
constexpr int kPictureTop = 20;
constexpr int kCaptionY = 280;
constexpr int kCaptionIndent = 10;
constexpr int kGridBase = 280;         // grid line at y = 280 − m
constexpr int kBarBase = 277;          // row r at y = 277 − r for bars and overlay points
constexpr int kLabelInset = 19;        // labels at PlotLeft − 19
constexpr int kLabelRise = 5;          // a label stands 5 pixels above its line
constexpr int kCepstrumLabelRise = 8;
constexpr int kStripTop = 300;
constexpr int kStripBottomMargin = 20;
constexpr int kStripTextIndent = 100;
constexpr int kStripTextY = 302;
constexpr int kStripHeightLimit = 480;  // the main window's ClientHeight that decides on the strip
constexpr int kStripPeakDivisor = 9;
constexpr double kWaterfallStripSeconds = 0.333;
constexpr int kWaterfallShift = 2;
constexpr int kWaterfallIndent = 4;
constexpr int kFilterBankRowBase = 278;  // filter band n at y = 278 − n
// The palatogram frame starts one pixel outside its picture: left edge 19 against picture x 20,
// top edge 132 against picture y 133.
constexpr int kPalatogramFrameTop = 132;
constexpr int kPalatogramFrameBottom = 390;
constexpr int kPalatogramRightInset = 199;
constexpr int kPalatogramPictureX = 20;
constexpr int kPalatogramPictureY = 133;
constexpr int kPalatogramGridBase = 389;
constexpr int kPalatogramLabelX = 4;
constexpr int kPalatogramGridRightInset = 200;
constexpr int kReadoutTop = 21;
constexpr int kReadoutBottom = 278;
constexpr int kCepstrumReadoutBottom = 260;
constexpr int kReadoutY = 22;
constexpr int kCepstrumHalvedAbove = 22050;

// The text is cut at 255 bytes plus the terminator. The values pass through C varargs, so each
// must match its conversion in the format: a std::string, for instance, has to be given as a char
// pointer.
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// The source holds three bytes per pixel with no padding between rows, while the QImage has four
// bytes per pixel, so the copy goes row by row through scanLine.
QImage ToImage(const GreyPicture& picture) {
  QImage image(picture.width, picture.height, QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const uint8_t* px = picture.rgb.data() + static_cast<size_t>(y) * picture.width * 3;
    for (int x = 0; x < picture.width; ++x) line[x] = qRgb(px[3 * x], px[3 * x + 1], px[3 * x + 2]);
  }
  return image;
}

// A picture without columns returns before an empty QImage is built or blitted.
void DrawPicture(Canvas& canvas, int x, int y, const GreyPicture& picture) {
  if (picture.width <= 0) return;
  canvas.BitBlt(x, y, picture.width, picture.height, ToImage(picture), 0, 0);
}

// Leaves the pen at the last point. A single point only moves the pen and draws no line.
void DrawPolyline(Canvas& canvas, const std::vector<PlotPoint>& points) {
  if (points.empty()) return;
  canvas.MoveTo(points.front().x, points.front().y);
  for (size_t i = 1; i < points.size(); ++i) canvas.LineTo(points[i].x, points[i].y);
}

// Largest and smallest sample of [a, b), the pen running through them as the strip is drawn.
void DrawWaveformStrip(Canvas& canvas, const SpectrogramDrawInput& in, const PlotGeometry& plot,
                       const SpectrogramSpan& span) {
  const int bottom = canvas.height();
  canvas.Rectangle(plot.plot_left - 1, kStripTop, plot.plot_right, bottom - kStripBottomMargin);
  // Held as a double so that the caption times keep their fractions; a rate of 0 counts as 1 to
  // avoid dividing by zero.
  const double rate = std::max(1, in.sample_rate);
  canvas.TextOut(plot.plot_left + kStripTextIndent, kStripTextY,
                 Format("波形 : T=%.2f -- %.2f（秒）", span.sel_start / rate, span.end / rate));
  canvas.SelectPen(PenStyle::kSolid, 1, kStripGreen);
  // A loud peak would reach past the strip's frame: the trace is clipped to its inside.
  canvas.SetClip(plot.plot_left, kStripTop + 1, plot.plot_right - 1, bottom - kStripBottomMargin - 1);
  // Halfway between the strip's top at 300 and its bottom edge 20 pixels above the canvas end:
  // with a canvas height of 800, (800 + 280) / 2 = 540.
  const int y0 = (bottom + kCaptionY) / 2;
  // Samples per pixel of height. A peak of 9000 gives 1000, then 666 after the two-thirds step, so
  // a sample of 9000 lies 13 pixels from the centre line. Multiplying before dividing keeps d = 2
  // at 1; the other order would give a divisor of 0.
  int d = in.amplitude_peak > kStripPeakDivisor ? in.amplitude_peak / kStripPeakDivisor : 1;
  if (d > 1) d = d * 2 / 3;
  d = std::max(d, 1);
  // Under a grey picture the strip uses the picture's own samples per column, so both share one
  // time axis. Under a waterfall it spreads 0.333 seconds over the plot width: at 22050 Hz and 600
  // columns, about 12.2 samples per column.
  const double ps = in.style == kGreyScaleStyle
                        ? span.samples_per_column
                        : in.sample_rate * kWaterfallStripSeconds / std::max(1, plot.plot_right - plot.plot_left);
  auto y_of = [&](int64_t i) { return y0 + static_cast<int>(FrameSample(in.signal, i)) / d; };
  for (int q = 0; q < plot.plot_right - plot.plot_left; ++q) {
    // Both ends are computed from the column number and not by adding up steps, so rounding does
    // not accumulate. With ps = 2.5 the first columns cover samples 0–1, 2–4 and 5–6 after the
    // start.
    const int64_t a = span.sel_start + static_cast<int64_t>(std::floor(q * ps));
    int64_t b = span.sel_start + static_cast<int64_t>(std::floor((q + 1) * ps));
    // A column that would reach past the span ends the trace, which can therefore stop short of
    // the right edge.
    if (b > span.end) break;
    b = std::max(b, a + 1);  // a column narrower than one sample shows that sample
    int largest = -10000, smallest = 10000;
    for (int64_t i = a; i < b; ++i) {
      const int s = static_cast<int>(FrameSample(in.signal, i));
      largest = std::max(largest, s);
      smallest = std::min(smallest, s);
    }
    const int x = plot.plot_left + q;
    // Only the first column places the pen. Each column runs through its largest, smallest and
    // last sample and then to sample b at x + 1, so the next one continues from there without a
    // gap.
    if (q == 0) {
      canvas.MoveTo(x, y0 + largest / d);
    } else {
      canvas.LineTo(x, y0 + largest / d);
    }
    canvas.LineTo(x, y0 + smallest / d);
    canvas.LineTo(x, y_of(b - 1));
    canvas.LineTo(x + 1, y_of(b));
  }
  // The clip would otherwise cut off the spectrogram, which is drawn on the same canvas after the
  // strip.
  canvas.ClearClip();
  canvas.SelectPen(PenStyle::kSolid, 1, kBlack);
}

// Offsets count upwards from kBarBase, the same base ReadFrequency uses for cepstrum rows; moving
// one without the other would make the readout disagree with the grid. Lines with an empty label
// are drawn without text.
void DrawCepstrumGrid(Canvas& canvas, int sample_rate, const PlotGeometry& plot) {
  canvas.SelectPen(PenStyle::kSolid, 1, kSpectrogramGridRed);
  for (const GridLine& line : CepstrumGrid(sample_rate)) {
    const int y = kBarBase - line.offset;
    canvas.MoveTo(plot.plot_left, y);
    canvas.LineTo(plot.plot_right, y);
    if (!line.label.empty()) canvas.TextOut(plot.plot_left - kLabelInset, y - kCepstrumLabelRise, line.label);
  }
  canvas.SelectPen(PenStyle::kSolid, 1, kBlack);
}

void DrawFilterBank(Canvas& canvas, const SpectrogramDrawInput& in, AnalysisWindow& window,
                    SpectrogramDrawResult& result) {
  // This mode has its own plot geometry. It replaces the one DrawSpectrogram put in the result, so
  // that RecordOf and the later actions use the columns actually painted.
  const PlotGeometry plot = SpectrogramPlot(canvas.width(), in.placement, true);
  result.plot = plot;
  canvas.Rectangle(plot.plot_left - 1, kPictureTop, plot.plot_right + 1, kCaptionY);
  FilterBankInput fb;
  // Copies the whole SignalView part in one assignment; the remaining fields are set one by one
  // below.
  static_cast<SignalView&>(fb) = in;
  fb.amplitude_peak = in.amplitude_peak;
  fb.sel_start = result.span.sel_start;
  fb.sel_end = result.span.sel_end;
  fb.column_count = plot.column_count;
  fb.frame_length = in.frame_length;
  const FilterBankResult r = FilterBankSpectrogram(fb, window);
  // The span the filter bank reports replaces the resolved one. This happens before the check for
  // refusal, so a refused result also carries it, but no grey levels.
  result.span.sel_start = r.sel_start;
  result.span.sel_end = r.sel_end;
  result.span.end = r.end;
  result.span.columns_per_second = r.columns_per_second;
  result.span.samples_per_column = r.samples_per_column;
  result.span.column_count = r.column_count;
  if (r.refused) {
    result.refused = true;
    return;
  }
  for (int j = 0; j < r.column_count; ++j) {
    for (int k = 0; k < kSpectrogramRows; ++k) {
      // Column j starts at j · kSpectrogramRows in the store, and k counts upwards from y = 278.
      const auto g = static_cast<uint8_t>(r.grey[static_cast<size_t>(j) * kSpectrogramRows + k]);
      canvas.SetPixel(plot.plot_left + j, kFilterBankRowBase - k, Rgb{g, g, g});
    }
  }
  result.grey = r.grey;
  result.grey_written = true;
  result.grey_columns = r.column_count;
  canvas.TextOut(plot.plot_left + 20, kReadoutY, kNoWaterfallText);
  DrawFrequencyGrid(canvas, in.sample_rate, plot.plot_left, plot.plot_right, kGridBase, plot.plot_left - kLabelInset);
}
}  // namespace

// Shared by the main and the palatogram pictures, which differ in base line and label position.
// Line offsets count upwards from base.
void DrawFrequencyGrid(Canvas& canvas, int sample_rate, int x_left, int x_right, int base, int label_x) {
  canvas.SelectPen(PenStyle::kSolid, 1, kSpectrogramGridRed);
  for (const GridLine& line : FrequencyGrid(sample_rate)) {
    canvas.MoveTo(x_left, base - line.offset);
    canvas.LineTo(x_right, base - line.offset);
    canvas.TextOut(label_x, base - kLabelRise - line.offset, line.label);
  }
  canvas.SelectPen(PenStyle::kSolid, 1, kBlack);
}

SpectrogramDrawResult DrawSpectrogram(Canvas& canvas, const SpectrogramDrawInput& in, AnalysisWindow& window) {
  SpectrogramDrawResult result;
  const bool filter_bank = in.mode == spectrogram_mode::kFilterBank;
  // The filter bank exists only as a grey picture, so its style overrides the requested one.
  // RecordOf applies the same rule.
  const int style = filter_bank ? kGreyScaleStyle : in.style;
  const PlotGeometry plot = SpectrogramPlot(canvas.width(), in.placement);
  result.plot = plot;
  canvas.Rectangle(plot.plot_left - kPlotMargin, 0, plot.plot_right + kPlotMargin, kFrameBottom);
  // The half below the frame (caption and strip) is cleared too: a shorter caption, or no strip, must not
  // leave parts of what an earlier spectrogram in this half wrote there.
  canvas.FillRect(plot.plot_left - kPlotMargin, kFrameBottom, plot.plot_right + kPlotMargin, canvas.height(), kWhite);
  canvas.TextOut(plot.plot_left + kCaptionIndent, kCaptionY,
                 style == kGreyScaleStyle
                     ? Format("采样频率=%d　%s  移动鼠标显示指向点频率", in.sample_rate, "语谱显示: 语谱图")
                     : Format("采样频率=%d　%s", in.sample_rate, "语谱显示: 立体图"));

  // Resolved before the strip is drawn, because the strip's caption and trace show this span.
  result.span = ResolveSpectrogramSpan(in.sel_start, in.sel_end, in.view_start, in.view_length, in.sample_rate,
                                       plot.column_count, style);
  // The strip appears at client heights above 480, and below 480 only with the hints off; at
  // exactly 480 there is none.
  const bool strip = in.client_height > kStripHeightLimit || (in.client_height < kStripHeightLimit && !in.hints_on);
  if (strip) {
    // The strip chooses its time scale by style, so it gets a copy holding the effective one. A
    // filter bank requested with waterfall style would otherwise show a strip of 0.333 seconds
    // under a grey picture.
    SpectrogramDrawInput strip_input = in;
    strip_input.style = style;
    DrawWaveformStrip(canvas, strip_input, plot, result.span);
  }
  if (filter_bank) {
    DrawFilterBank(canvas, in, window, result);
    return result;
  }

  // Drawn after the filter bank branch has returned, since that branch draws a frame for its own
  // geometry.
  canvas.Rectangle(plot.plot_left - 1, kPictureTop - 1, plot.plot_right, kFrameBottom);
  SpectrogramInput input;
  static_cast<SignalView&>(input) = in;
  input.amplitude_peak = in.amplitude_peak;
  input.pitch_track = in.pitch_track;
  input.mode = in.mode;
  input.style = style;
  input.frame_length = in.frame_length;
  input.gain = in.gain;
  input.span = result.span;
  SpectrogramColumns columns = ComputeSpectrogramColumns(input, window);
  // In the other modes energy_db is not passed on, and energies_written is not set here.
  if (in.mode == spectrogram_mode::kWideBand || in.mode == spectrogram_mode::kNarrowBand) {
    result.energies_written = true;
    result.energy_db = std::move(columns.energy_db);
  }

  if (style != kGreyScaleStyle) {
    // One horizon serves all lines of the picture and is passed on writable, so the spectra must
    // be drawn in order. The extra 2 · kSpectrumBins entries leave room for lines shifted to the
    // right.
    std::vector<int16_t> horizon(static_cast<size_t>(std::max(kWaterfallHorizonSize, canvas.width() + 2 * kSpectrumBins)),
                                 kWaterfallHorizonStart);
    canvas.SelectPen(PenStyle::kSolid, 1, kWaterfallGreen);
    for (size_t j = 0; j < columns.spectra.size(); ++j) {
      // Each spectrum stands 2 pixels further right and 2 higher than the one before: for j = 10
      // the line moves 20 pixels right and its base is y = 259.
      const int shift = kWaterfallShift * static_cast<int>(j);
      DrawWaterfallLine(canvas, plot.plot_left + kWaterfallIndent + shift, kFrameBottom - shift, 1,
                        columns.spectra[j], 0, horizon);
    }
    canvas.SelectPen(PenStyle::kSolid, 1, kBlack);
    // Returns before the grey fields are filled, so a waterfall hands back no grey levels.
    return result;
  }

  if (in.mode == spectrogram_mode::kFormants) {
    // The bars are set pixel by pixel on the white plot; the rest of the column stays as it is.
    for (int j = 0; j < columns.columns_analysed; ++j) {
      for (int k = 0; k < kSpectrogramRows; ++k) {
        const int g = columns.grey[static_cast<size_t>(j) * kSpectrogramRows + k];
        if (g != kGreyWhite) {
          const auto v = static_cast<uint8_t>(g);
          canvas.SetPixel(plot.plot_left + j, kBarBase - k, Rgb{v, v, v});
        }
      }
    }
  } else {
    DrawPicture(canvas, plot.plot_left, kPictureTop, MakeGreyPicture(columns.grey, columns.column_count));
  }
  result.grey_written = true;
  result.grey_columns = columns.column_count;
  // Moved out last, because the painting above still reads the levels.
  result.grey = std::move(columns.grey);

  if (in.mode == spectrogram_mode::kCepstrum) {
    DrawCepstrumGrid(canvas, in.sample_rate, plot);
  } else {
    DrawFrequencyGrid(canvas, in.sample_rate, plot.plot_left, plot.plot_right, kGridBase,
                      plot.plot_left - kLabelInset);
  }
  return result;
}

// Draws a grey picture whose width and column rate follow from w, with the end of its span given
// by the caller. It returns the energies, span and geometry; the grey levels are used for the
// picture but not handed back.
SpectrogramDrawResult DrawPalatogramSpectrogram(Canvas& canvas, const SpectrogramDrawInput& in, int w,
                                                int32_t spectrogram_end, AnalysisWindow& window) {
  SpectrogramDrawResult result;
  canvas.Rectangle(kPalatogramPictureX - 1, kPalatogramFrameTop, w - kPalatogramRightInset, kPalatogramFrameBottom);
  const PalatogramSpectrogramLayout layout = PalatogramSpectrogramLayoutFor(w);
  SpectrogramSpan span;
  span.sel_start = 0;
  span.sel_end = in.view_length;
  span.end = spectrogram_end;
  span.columns_per_second = layout.columns_per_second;
  span.column_count = layout.column_count;
  // The cast keeps the fraction: 16000 Hz at 150 columns per second gives 106.67 samples per
  // column, not 106.
  span.samples_per_column = static_cast<double>(in.sample_rate) / layout.columns_per_second;
  result.span = span;
  result.plot = {kPalatogramPictureX, w - kPalatogramGridRightInset, layout.column_count};

  SpectrogramInput input;
  // Past the view the signal reads as silence; the store itself is left as it is.
  const int64_t view_end = std::clamp<int64_t>(int64_t{in.view_start} + in.view_length, 0,
                                               static_cast<int64_t>(in.signal.size()));
  static_cast<SignalView&>(input) = in;
  // Must follow the SignalView assignment, which would put the full signal back. The clamp above
  // keeps the count between 0 and the signal's size, as subspan requires.
  input.signal = in.signal.subspan(0, static_cast<size_t>(view_end));
  input.amplitude_peak = in.amplitude_peak;
  input.pitch_track = in.pitch_track;
  input.mode = spectrogram_mode::kPalatogramView;
  input.style = kGreyScaleStyle;
  input.frame_length = in.frame_length;
  input.gain = in.gain;
  input.span = span;
  SpectrogramColumns columns = ComputeSpectrogramColumns(input, window);
  result.energies_written = true;
  result.energy_db = std::move(columns.energy_db);
  // Columns beyond the analysed ones turn white, together with the last two analysed. With 50 of
  // 60 analysed, columns 48 to 59 are cleared; with fewer than two analysed, clearing starts at
  // column 0.
  if (columns.columns_analysed < columns.column_count) {
    const int from = std::max(0, columns.columns_analysed - 2);
    std::fill(columns.grey.begin() + static_cast<ptrdiff_t>(from) * kSpectrogramRows, columns.grey.end(),
              static_cast<int16_t>(kGreyWhite));
  }
  GreyPicture picture = MakeGreyPicture(columns.grey, layout.picture_width);
  DrawPicture(canvas, kPalatogramPictureX, kPalatogramPictureY, picture);
  DrawFrequencyGrid(canvas, in.sample_rate, kPalatogramPictureX, w - kPalatogramGridRightInset, kPalatogramGridBase,
                    kPalatogramLabelX);
  return result;
}

// Input and result must come from the same drawing: mode, rate and view length are taken from the
// input, span and plot from the result.
SpectrogramRecord RecordOf(const SpectrogramDrawInput& in, const SpectrogramDrawResult& result) {
  SpectrogramRecord r;
  r.placement = in.placement;
  r.mode = in.mode;
  r.style = in.mode == spectrogram_mode::kFilterBank ? kGreyScaleStyle : in.style;
  r.plot = result.plot;
  r.sample_rate = in.sample_rate;
  r.view_length = in.view_length;
  r.start = result.span.sel_start;
  r.end = result.span.end;
  r.columns_per_second = result.span.columns_per_second;
  r.samples_per_column = result.span.samples_per_column;
  r.column_count = result.span.column_count;
  return r;
}

// The text lies over the picture area in the single placement, so repainting the picture means
// writing it again.
void DrawSpectrumHint(Canvas& canvas, int placement) {
  if (placement == kSinglePlacement) {
    canvas.TextOut(40, 22, kSingleWindowHint);
  } else {
    canvas.TextOut(100, 2, kTwoWindowHint);
  }
}

namespace {
// Shading and the formant overlay work on grey pictures with a frequency axis; a waterfall or
// cepstrum makes both return false without drawing.
bool KeysApply(const SpectrogramRecord& r) {
  return r.style == kGreyScaleStyle && r.mode != spectrogram_mode::kCepstrum;
}
// Counts the leading columns whose first sample is not past the recorded end. With start 1000, 100
// samples per column and end 1250, the columns at 1000, 1100 and 1200 count, giving 3.
int ColumnsWithin(const SpectrogramRecord& r) {
  int j = 0;
  while (j < r.column_count && r.start + static_cast<int64_t>(std::floor(j * r.samples_per_column)) <= r.end) ++j;
  return j;
}
}  // namespace

// Changes the levels in store in place, so repeated calls build on each other. Returns false and
// leaves both store and canvas alone when the picture cannot be shaded.
bool ShadeSpectrogram(Canvas& canvas, const SpectrogramRecord& record, std::vector<int16_t>& store,
                      ShadeDirection direction) {
  if (!KeysApply(record)) return false;
  // Limited by what the store holds, so a store shorter than the record is not read past its end.
  const int columns = std::min<int>(record.column_count, static_cast<int>(store.size() / kSpectrogramRows));
  // Columns starting after the recorded end keep their levels but are still repainted.
  ShadeGreyLevels(store, std::min(columns, ColumnsWithin(record)), direction);
  DrawPicture(canvas, record.plot.plot_left, kPictureTop, MakeGreyPicture(store, columns));
  canvas.SelectPen(PenStyle::kSolid, 1, kSpectrogramGridRed);
  // Repainting covers the grid lines inside the plot, so they are drawn again. The labels stand to
  // the left of the plot, untouched by the picture, and need no redrawing.
  for (int m : ShadingGridOffsets(record.sample_rate)) {
    canvas.MoveTo(record.plot.plot_left, kGridBase - m);
    canvas.LineTo(record.plot.plot_right, kGridBase - m);
  }
  canvas.SelectPen(PenStyle::kSolid, 1, kBlack);
  DrawSpectrumHint(canvas, record.placement);
  return true;
}

bool OverlayFormants(Canvas& canvas, const SpectrogramRecord& record, Samples signal, int amplitude_peak,
                     int32_t current_view_length, AnalysisWindow& window) {
  // A view length other than the recorded one means the view has changed since the picture was
  // drawn, and the overlay is refused.
  if (!KeysApply(record) || current_view_length != record.view_length) return false;
  FormantOverlayInput in;
  in.signal = signal;
  in.sample_rate = record.sample_rate;
  // The recorded span is analysed, not the current selection, so that the points fall on the
  // columns already on screen.
  in.start = record.start;
  in.end = record.end;
  in.samples_per_column = record.samples_per_column;
  in.column_count = record.column_count;
  in.amplitude_peak = amplitude_peak;
  for (const FormantPoint& p : FormantOverlay(in, window)) {
    canvas.SetPixel(record.plot.plot_left + p.column, kBarBase - p.row, kOverlayGreen);
  }
  return true;
}

// The order matters: the old cross is erased first, then the pixels under the new position are
// saved, then the new cross is drawn. Saving before erasing would store parts of the old cross
// wherever the two overlap and paint them back later.
void Crosshair::MoveTo(Canvas& canvas, int x, int y) {
  if (shown_) {
    for (int i = -kSaved; i <= kSaved; ++i) {
      canvas.SetPixel(x_ + i, y_, horizontal_[static_cast<size_t>(i + kSaved)]);
      canvas.SetPixel(x_, y_ + i, vertical_[static_cast<size_t>(i + kSaved)]);
    }
  }
  horizontal_.assign(2 * kSaved + 1, kBlack);
  vertical_.assign(2 * kSaved + 1, kBlack);
  // Saves kSaved pixels to each side while the arms are kArm long; kArm must not exceed kSaved, or
  // the arm ends would stay behind on the next move.
  for (int i = -kSaved; i <= kSaved; ++i) {
    horizontal_[static_cast<size_t>(i + kSaved)] = canvas.GetPixel(x + i, y);
    vertical_[static_cast<size_t>(i + kSaved)] = canvas.GetPixel(x, y + i);
  }
  for (int i = -kArm; i <= kArm; ++i) {
    // The centre pixel stays free, so the point aimed at remains visible.
    if (i == 0) continue;
    canvas.SetPixel(x + i, y, kCrosshairColour);
    canvas.SetPixel(x, y + i, kCrosshairColour);
  }
  x_ = x;
  y_ = y;
  shown_ = true;
}

// Outside the readable area, or on a waterfall, the result comes back without inside being set and
// without text.
FrequencyReadout ReadFrequency(const SpectrogramRecord& record, int x, int y, bool two_window) {
  FrequencyReadout r;
  if (record.style != kGreyScaleStyle) return r;
  // Left and top bounds are included, right and bottom are not: y runs from 21 to 277.
  if (x < record.plot.plot_left || x >= record.plot.plot_right || y < kReadoutTop || y >= kReadoutBottom) return r;
  if (record.mode == spectrogram_mode::kCepstrum) {
    // Keeps the divisor below at 17 or more, so it cannot reach zero at y = 277.
    if (y > kCepstrumReadoutBottom) return r;
    // The row height above the base is a period in samples, so frequency falls towards the top. At
    // 16000 Hz, y = 177 is 100 rows up and reads 160.
    r.value = record.sample_rate / (kBarBase - y);
    // Above 22050 Hz a row counts for two samples: at 44100 Hz, y = 177 gives 441 and then 220.
    if (record.sample_rate > kCepstrumHalvedAbove) r.value /= 2;
    r.text = Format("该点频率 = %3d ", r.value);
  } else {
    // The scale is linear from 0 at y = 280. Multiplying first keeps the precision that dividing
    // the rate first would lose.
    r.value = (kGridBase - y) * record.sample_rate / (2 * kSpectrumBins);
    r.text = Format(two_window ? "该点频率 = %4d  " : "该点频率 = %4d", r.value);
  }
  r.inside = true;
  return r;
}

// Each call starts with a fresh horizon, so curves plotted one after another do not affect each
// other. Its size grows with x to cover a full spectrum drawn from there.
void PlotSpectrumCurve(Canvas& canvas, int x, int base_y, std::span<const double> values, int first) {
  std::vector<int16_t> horizon(static_cast<size_t>(std::max(kWaterfallHorizonSize, x + kSpectrumBins + 1)),
                               kSpectrumPlotHorizon);
  DrawWaterfallLine(canvas, x, base_y, 1, values, first, horizon);
}

// The caller owns the horizon and decides by reusing or renewing it whether successive lines
// influence each other.
void DrawWaterfallLine(Canvas& canvas, int x, int base_y, int scale, std::span<const double> values, int first,
                       std::span<int16_t> horizon) {
  DrawPolyline(canvas, WaterfallLine(x, base_y, scale, values, first, horizon));
}

}  // namespace voxtrel
