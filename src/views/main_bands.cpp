#include "views/main_bands.h"

#include <algorithm>
#include <cstdio>

#include <QImage>

#include "views/label_drawing.h"
#include "views/drawing_defaults.h"

namespace voxtrel {

namespace {

constexpr int kBandFontHeight = 16;
constexpr const char* kBandFontFace = "宋体";
constexpr int kIpaFontHeight = 18;
constexpr int kIpaFontWidth = 8;
constexpr int kIpaFontWeight = 100;
constexpr int kRaiseBy = 4;  // the SelStart … SelEnd block of the top band is raised by 4 pixels
constexpr int kTopHintX = 30, kTopHintY = 15, kTopValueX = 620;
constexpr char kTimeUnit[] = "T(秒)";
constexpr int kTimeUnitInset = 40;    // the unit at ClientWidth − 40 unless it is wider than that
constexpr int kTickLabelGap = 3;      // a second's label starts 3 pixels right of its tick
constexpr int kTextGap = 2;           // pixels kept free between a text and a line
constexpr int kMarginDigitWidth = 5;  // pixels per character of the margin labels ("512" in 15 pixels)
constexpr int kKeyNameX = LeftMargin + 8;
constexpr int kPitchUnitX = 2, kPitchUnitY = 132;
constexpr int kReadoutInset = 85;     // the readout at ClientWidth − 85 unless it is wider than that
constexpr int kReadoutLineStep = 18;  // the intensity line above the pitch line
constexpr char kWidestIntensity[] = "音强=100.0db";

// The drawing objects of a fresh device context, with the band font.
void UseBandDefaults(Canvas& c) {
  UseDrawingDefaults(c, kBandFontHeight, kBandFontFace);
}

std::string Format(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Format(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

int SampleCountOf(const BandInputs& in) { return static_cast<int>(in.signal.size()); }

// One column of the waveform envelope at x, centred on y0 and divided by d: the first column moves to
// its largest sample, later ones draw to it; then down to the smallest, to the last sample and across
// to the first sample of the next column.
void DrawEnvelopeColumn(Canvas& c, const EnvelopeColumn& e, int x, int y0, int d, bool first) {
  if (first) {
    c.MoveTo(x, y0 - e.max / d);
  } else {
    c.LineTo(x, y0 - e.max / d);
  }
  c.LineTo(x, y0 - e.min / d);
  c.LineTo(x, y0 - e.last / d);
  c.LineTo(x + 1, y0 - e.next / d);
}

void DrawOverviewCurve(Canvas& c, const BandInputs& in, const BandCurves& curves) {
  const int count = SampleCountOf(in);
  const int n = curves.samples_per_column;
  const int width = in.client_width - LeftMargin;
  if (in.curve_kind == curve_kind::kAmplitude || in.curve_kind == curve_kind::kLogEnergy) {
    c.SelectPen(PenStyle::kSolid, 1, kCurveColor);
    const int limit = std::min(curves.columns, width);
    for (int x = 0; x < limit; ++x) {
      if (int64_t{in.view_start} + int64_t{x} * n >= count) break;
      int y;
      if (in.curve_kind == curve_kind::kAmplitude) {
        y = kTopBandBaseline - OverviewAmplitudeHeight(curves, x);
      } else {
        // Columns near the ends of the view may lie below the minimum; they stay on the baseline
        // instead of running out of the band.
        y = std::min(kTopBandBaseline, kTopBandBaseline - OverviewEnergyHeight(curves, x));
      }
      if (x == 0) {
        c.MoveTo(LeftMargin + x, y);
      } else {
        c.LineTo(LeftMargin + x, y);
      }
    }
    return;
  }
  c.SelectPen(PenStyle::kSolid, 1, kEnvelopeColor);
  const int d2 = std::max(1, curves.max_abs_sample / kEnvelopeRows);
  c.MoveTo(LeftMargin, kEnvelopeCentre);
  for (int x = 0; x < width; ++x) {
    const int64_t s0 = int64_t{in.view_start} + int64_t{x} * n;
    if (s0 >= count) break;
    DrawEnvelopeColumn(c, EnvelopeAt(in.signal, s0, s0 + n), LeftMargin + x, kEnvelopeCentre, d2, x == 0);
  }
}

// A label in the 19-pixel left margin: three digits of the band font are wider than the margin, so the
// labels are written in narrower digits and end two pixels left of the frame, never on it. The margin row
// is cleared first, so that a blank or shorter label removes an earlier one.
void MarginLabel(Canvas& c, int y, const std::string& text) {
  c.SelectFont(kBandFontHeight, kMarginDigitWidth, kBandFontFace);
  c.FillRect(0, y, LeftMargin - 1, y + c.TextHeight(), kWhite);
  const size_t first = text.find_first_not_of(' ');
  if (first != std::string::npos) {
    const std::string shown = text.substr(first);
    c.TextOut(LeftMargin - 1 - kTextGap - c.TextWidth(shown), y, shown);
  }
  c.SelectFont(kBandFontHeight, 0, kBandFontFace);
}

struct BandText {
  int x, y;
  std::string text;
};

// The top band's hint and value label, written only with HintsOn and no IPA texts shown.
std::vector<BandText> TopBandHints(const BandInputs& in, const BandCurves& curves) {
  if (!in.hints_on || in.ipa_text_shown) return {};
  const char* hint = kEnvelopeHint;
  std::string value;
  switch (in.curve_kind) {
    case 0:
      hint = kAmplitudeHint;
      value = Format("EMax=%d", int{curves.amplitude_peak});
      break;
    case 1:
      hint = kEnergyHint;
      value = Format("EMax=%.0fdb", double{curves.energy_max_db});
      break;
    default:
      value = Format("Max=%d", int{curves.max_abs_sample});
      break;
  }
  return {{kTopHintX, kTopHintY, hint}, {kTopValueX, kTopHintY, value}};
}

void DrawOverviewTexts(Canvas& c, const BandInputs& in, const BandCurves& curves) {
  const char* labels[3] = {"    ", "    ", "    "};
  std::string max_label, min_label;
  switch (in.curve_kind) {
    case 0:
      labels[2] = "  0";
      break;
    case 1:
      max_label = Format("%d", static_cast<int>(curves.energy_max_db + 0.5f));
      min_label = Format("%d", static_cast<int>(curves.energy_min_db - 2.0f));
      labels[0] = "db";
      labels[1] = max_label.c_str();
      labels[2] = min_label.c_str();
      break;
    default:
      break;
  }
  for (const BandText& t : TopBandHints(in, curves)) c.TextOut(t.x, t.y, t.text);
  MarginLabel(c, 5, labels[0]);
  MarginLabel(c, 36, labels[1]);
  MarginLabel(c, 92, labels[2]);
}

void DrawTimeAxis(Canvas& c, const BandInputs& in) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  // The unit stands at the right end, inside the frame (whose right edge is x = ClientWidth); a tick or a
  // label that would reach into it is left out.
  const int unit_x = std::min(in.client_width - kTimeUnitInset, in.client_width - kTextGap - c.TextWidth(kTimeUnit));
  for (const TimeTick& tick : TimeAxisTicks(in)) {
    const std::string label = Format("%d", tick.seconds);
    if (tick.x + kTickLabelGap + c.TextWidth(label) + kTextGap > unit_x) break;
    c.MoveTo(tick.x, kTopBandBaseline);
    c.LineTo(tick.x, 90);
    c.TextOut(tick.x + kTickLabelGap, 88, label);
  }
  c.TextOut(unit_x, 85, kTimeUnit);
}

void DrawSelectionLines(Canvas& c, const BandInputs& in) {
  const int end_column = std::clamp(ColumnOf(in.sel_end, in.view_start, in.sample_rate, in.time_scale), 0,
                                    in.client_width - LeftMargin);
  c.SelectPen(PenStyle::kSolid, 1, kMarkPurple);
  c.MoveTo(LeftMargin + end_column, kTopBandTop);
  c.LineTo(LeftMargin + end_column, kTopBandBaseline);
  const int start_column =
      std::min(ColumnOf(in.sel_start, in.view_start, in.sample_rate, in.time_scale),
               ColumnOf(int64_t{in.view_start} + in.view_length, in.view_start, in.sample_rate, in.time_scale));
  c.SelectPen(PenStyle::kSolid, 1, kMarkRed);
  c.MoveTo(LeftMargin + start_column, kTopBandTop);
  c.LineTo(LeftMargin + start_column, kTopBandBaseline);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
}

void DrawIpaItems(Canvas& c, const BandInputs& in) {
  if (!in.ipa_text_shown || in.ipa_items.empty()) return;
  c.SelectFont(kIpaFontHeight, kIpaFontWidth, kBandFontFace, kIpaFontWeight);
  c.SetTextColor(kIpaBlue);
  for (const IpaMark& item : in.ipa_items) {
    const int column = ColumnOf(item.position, in.view_start, in.sample_rate, in.time_scale);
    if (column >= 0 && column <= in.client_width - 25) c.TextOut(LeftMargin + column, 12, item.text);
  }
  UseBandDefaults(c);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

BandInputs BandInputsFromWorkspace(const Workspace& ws) {
  BandInputs in;
  static_cast<SignalView&>(in) = ViewOf(ws);
  static_cast<BandLayout&>(in) = BandLayoutOf(ws);
  in.curve_kind = ws.CurveKind;
  in.hints_on = ws.HintsOn != 0;
  in.ipa_text_shown = ws.IpaTextShown != 0;
  in.ipa_items = IpaMarksOf(ws.IpaItems);
  in.clip_valid = ws.ClipValid != 0;
  in.analysis_mode = ws.AnalysisMode;
  // The pitch curves from the view's first column, where the view analysis leaves its tracks.
  const auto first = static_cast<size_t>(std::clamp<int32_t>(in.FirstColumn(), 0, PitchCurveSize));
  in.pitch_line = std::span<const float>(ws.PitchCurve).subspan(first);
  in.pitch_dots = std::span<const float>(ws.PitchCurveBackup).subspan(first);
  return in;
}

BandCurves DrawOverview(Canvas& c, const BandInputs& in, int erase_mode) {
  UseBandDefaults(c);
  if (erase_mode != kOverviewDrawOver) c.FillRect(0, 0, in.client_width + 29, in.client_height + 15, kWhite);
  c.Rectangle(LeftMargin - 1, kTopBandTop, in.client_width + 1, kTopBandBottom);
  if (SampleCountOf(in) < kMinOverviewSamples || in.sample_rate <= 0) return BandCurves{};

  BandCurves curves = ComputeBandCurves(in.signal, in.view_start, in.view_length, in.sample_rate, in.time_scale);
  DrawOverviewCurve(c, in, curves);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  DrawOverviewTexts(c, in, curves);
  DrawTimeAxis(c, in);
  DrawSelectionLines(c, in);
  DrawIpaItems(c, in);
  if (erase_mode == kOverviewClear || (erase_mode == kOverviewDrawOver && in.pitch_curve_flag)) DrawPitchCurve(c, in, curves.columns);
  return curves;
}

// ---------------------------------------------------------------------------------------------------------

namespace {

// The editing range LeftMark … RightMark over the detail waveform: every sample of the range that falls
// in columns 1 … ClientWidth − 21, several per column.
void DrawEditingRange(Canvas& c, const BandInputs& in, int baseline, int g, int step) {
  if (in.left_mark < 0 || in.right_mark <= in.left_mark) return;
  c.SelectPen(PenStyle::kSolid, 1, kMarkPurple);
  const int last_column = in.client_width - 21;
  const int64_t begin = std::max<int64_t>(in.left_mark, int64_t{in.sel_start} + step);
  const int64_t end = std::min<int64_t>(int64_t{in.right_mark} - step,
                                        int64_t{in.sel_start} + int64_t{last_column + 1} * step);
  bool started = false;
  for (int64_t s = begin; s < end; ++s) {
    const int64_t column = (s - in.sel_start) / step;
    if (column < 1 || column > last_column) continue;
    const int x = LeftMargin + static_cast<int>(column);
    const int y = baseline - SampleOrZero(in.signal, s) / g;
    if (!started || s == in.left_mark || column == 1) {
      c.MoveTo(x, y);
      started = true;
    } else {
      c.LineTo(x, y);
    }
  }
}

// The stretch of the top band that the detail band shows, redrawn in green, and the blue line at its end.
void DecorateTopBand(Canvas& c, const BandInputs& in, const BandCurves& curves, int step) {
  const int n = SamplesPerColumn(in.sample_rate, in.time_scale);
  const int64_t w = int64_t{in.client_width - LeftMargin} * in.time_scale * step / in.sample_rate;
  const int64_t k0 = (int64_t{in.sel_start} - in.view_start) / n;
  const int64_t columns = in.view_length / n;
  const int count = SampleCountOf(in);
  auto height = [&](int64_t k) {
    const int v = in.curve_kind == curve_kind::kAmplitude ? OverviewAmplitudeHeight(curves, static_cast<int>(k))
                                     : DetailEnergyHeight(curves, static_cast<int>(k));
    return std::max(0, v);
  };
  if (in.curve_kind == curve_kind::kAmplitude || in.curve_kind == curve_kind::kLogEnergy) {
    c.SelectPen(PenStyle::kSolid, 2, kWaveGreen);
    for (int64_t k = std::max<int64_t>(k0, 0); k < k0 + w && k < columns; ++k) {
      const int x = LeftMargin + static_cast<int>(k), y = kTopBandBaseline - height(k);
      if (k == std::max<int64_t>(k0, 0)) {
        c.MoveTo(x, y);
      } else {
        c.LineTo(x, y);
      }
    }
  } else {
    c.SelectPen(PenStyle::kSolid, 1, kWaveGreen);
    const int d2 = std::max(1, curves.max_abs_sample / kEnvelopeRows);
    for (int64_t k = std::max<int64_t>(k0, 0); k < k0 + w && k < columns; ++k) {
      const int64_t s0 = int64_t{in.view_start} + k * n;
      if (s0 >= count) break;
      DrawEnvelopeColumn(c, EnvelopeAt(in.signal, s0, s0 + n), LeftMargin + static_cast<int>(k), kEnvelopeCentre,
                         d2, k == std::max<int64_t>(k0, 0));
    }
  }

  const int64_t e = std::min<int64_t>(int64_t{in.sel_start} + w * n, int64_t{in.view_start} + in.view_length);
  const int x = ColumnOf(e, in.view_start, in.sample_rate, in.time_scale);
  const int y0 = in.curve_kind == curve_kind::kEnvelope ? kTopBandTop : std::min(kTopBandBaseline - height(x), 60);
  c.SelectPen(PenStyle::kSolid, 1, kMarkBlue);
  c.MoveTo(LeftMargin + x, y0);
  c.LineTo(LeftMargin + x, kTopBandBaseline);
}

void DrawMarkLine(Canvas& c, const BandInputs& in, int32_t mark, int baseline, int step, Rgb color) {
  const int64_t span = int64_t{in.client_width - LeftMargin} * step;
  if (!(in.sel_start < mark && mark < in.sel_start + span)) return;
  const int x = LeftMargin + static_cast<int>((int64_t{mark} - in.sel_start) / step);
  for (int y = baseline - 50; y < baseline + 50; ++y) c.SetPixel(x, y, color);
}

// The SelStart … SelEnd block of the top band, copied 4 pixels higher.
void RaiseSelection(Canvas& c, const BandInputs& in) {
  if (!(in.view_start <= in.sel_start && in.sel_start < in.sel_end)) return;
  const int xs = ColumnOf(in.sel_start, in.view_start, in.sample_rate, in.time_scale);
  // The block ends at the SelEnd line, which the top band keeps inside the band.
  const int xe = std::min(ColumnOf(in.sel_end, in.view_start, in.sample_rate, in.time_scale),
                          in.client_width - LeftMargin);
  if (xe < xs) return;
  const int height = kTopBandBottom - kTopBandTop;
  const QImage block = c.image().copy(LeftMargin + xs, kTopBandTop, xe - xs + 1, height);
  c.BitBlt(LeftMargin + xs, kTopBandTop - kRaiseBy, xe - xs + 1, height, block, 0, 0);
}

// The raise would lift the part of the hint texts that lies over the selection and cut them apart. Those
// parts are kept as they were drawn (with the lines and curves over them) and put back after the raise.
struct KeptStrip {
  int x, y;
  QImage pixels;
};
std::vector<KeptStrip> KeepHintStrips(Canvas& c, const BandInputs& in, const BandCurves& curves) {
  std::vector<KeptStrip> kept;
  if (!(in.view_start <= in.sel_start && in.sel_start < in.sel_end)) return kept;
  const int l = LeftMargin + ColumnOf(in.sel_start, in.view_start, in.sample_rate, in.time_scale);
  const int r = LeftMargin + 1 +
                std::min(ColumnOf(in.sel_end, in.view_start, in.sample_rate, in.time_scale), in.client_width - LeftMargin);
  for (const BandText& t : TopBandHints(in, curves)) {
    const int x0 = std::max(l, t.x), x1 = std::min(r, t.x + c.TextWidth(t.text));
    if (x0 >= x1) continue;
    const int top = kTopBandTop + 1, bottom = t.y + c.TextHeight();
    kept.push_back({x0, top, c.image().copy(x0, top, x1 - x0, bottom - top)});
  }
  return kept;
}

}  // namespace

int DrawDetail(Canvas& c, const BandInputs& in, const BandCurves& curves, int g0, bool decorate) {
  const int baseline = DetailBaseline(in.client_height, in.detail_top);
  if (in.view_length <= 0) return baseline;
  UseBandDefaults(c);
  const int band_top = in.detail_top + 20;
  c.Rectangle(LeftMargin - 1, band_top, in.client_width + 1, in.client_height);
  c.SetClip(LeftMargin, band_top, in.client_width, in.client_height);

  const int g = DetailGain(g0, in.client_height);
  const int step = std::max(1, in.detail_step);

  c.SelectPen(PenStyle::kSolid, 1, kWaveGreen);
  c.MoveTo(LeftMargin, baseline);
  for (int i = 0; i < in.client_width - LeftMargin && int64_t{i + 1} * step <= in.view_length; ++i) {
    const int64_t s0 = int64_t{in.sel_start} + int64_t{i} * step;
    const int x = LeftMargin + i;
    if (step == 1) {
      c.LineTo(x, baseline - SampleOrZero(in.signal, s0) / g);
    } else {
      DrawEnvelopeColumn(c, EnvelopeAt(in.signal, s0, s0 + step), x, baseline, g, i == 0);
    }
  }

  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.MoveTo(in.client_width, baseline);
  c.LineTo(LeftMargin, baseline);

  if (in.hints_on) {
    c.TextOut(50, in.detail_top + 25, kDetailHint);
    if (in.clip_valid) {
      c.TextOut(50, in.client_height - 20, std::string(kDetailMarkHint) + kDetailPasteHint);
    } else {
      c.TextOut(150, in.client_height - 20, kDetailMarkHint);
    }
  }

  DrawEditingRange(c, in, baseline, g, step);
  c.ClearClip();
  if (decorate && in.sample_rate > 0) {
    DecorateTopBand(c, in, curves, step);
    DrawMarkLine(c, in, in.left_mark, baseline, step, kMarkRed);
    DrawMarkLine(c, in, in.right_mark, baseline, step, kMarkBlue);
    const std::vector<KeptStrip> hints = KeepHintStrips(c, in, curves);
    RaiseSelection(c, in);
    for (const KeptStrip& k : hints) c.BitBlt(k.x, k.y, k.pixels.width(), k.pixels.height(), k.pixels, 0, 0);
  }
  UseBandDefaults(c);
  return baseline;
}

// ---------------------------------------------------------------------------------------------------------

void DrawPitchCurve(Canvas& c, const BandInputs& in, int columns) {
  UseBandDefaults(c);
  const PitchPanel panel = PitchPanelFor(in.middle_height, in.detail_top);
  c.Rectangle(LeftMargin - 1, panel.top, in.client_width + 1, panel.bottom);

  c.SelectPen(PenStyle::kSolid, 1, kGridRed);
  const std::vector<int> labels = PitchAxisLabels(in.pitch_axis_semitones);
  for (int j = 0; j < 4; ++j) {
    const int y = panel.bottom - panel.grid[j];
    c.MoveTo(LeftMargin, y);
    c.LineTo(in.client_width, y);
    MarginLabel(c, y - 8, Format("%3d", labels[j]));
  }
  // The unit above the labels, "Hz" or "ST", each replacing the other.
  c.FillRect(0, kPitchUnitY, LeftMargin - 1, kPitchUnitY + c.TextHeight(), kWhite);
  c.TextOut(kPitchUnitX, kPitchUnitY, in.pitch_axis_semitones ? "ST" : "Hz");
  if (in.pitch_axis_semitones) {
    // The key name sits just above the 64 Hz line, inside the panel, clear of the frame and its label.
    c.TextOut(kKeyNameX, panel.bottom - panel.grid[3] - kBandFontHeight, "C调");
  }

  auto y_of = [&](float period) { return PitchToY(period, in.sample_rate, in.middle_height, in.detail_top); };
  const int n = std::max(0, columns);
  // The line and the dots both stay inside the panel.
  c.SetClip(LeftMargin, panel.top, in.client_width, panel.bottom);
  if (in.hints_on) {
    c.SelectPen(PenStyle::kSolid, 2, kWaveGreen);
    const int dots = std::min<int>(n, static_cast<int>(in.pitch_dots.size()));
    for (int i = 0; i < dots; ++i) {
      if (in.pitch_dots[i] <= 1.0f) continue;
      const int y = y_of(in.pitch_dots[i]);
      c.MoveTo(LeftMargin + i, y);
      c.LineTo(LeftMargin + i + 1, y);
    }
    c.TextOut(150, 138, kPitchHint);
    c.TextOut(100, in.middle_height + 115, kPitchMouseHint);
    if (in.analysis_mode == 1) {
      c.SetTextColor(kMarkRed);
      c.TextOut(450, in.middle_height + 115, kPitchRetryHint);
      c.SetTextColor(kBlack);
    }
  }

  c.SelectPen(PenStyle::kSolid, in.hints_on ? 2 : 1, kPitchLineRed);
  const int points = std::min<int>(n, static_cast<int>(in.pitch_line.size()));
  for (int i = 0; i < points; ++i) {
    const float v = in.pitch_line[i];
    const int x = LeftMargin + i;
    if (v <= 1.0f) {
      c.MoveTo(x, panel.bottom);
    } else if (i == 0 || in.pitch_line[i - 1] < 10.0f) {
      c.MoveTo(x, y_of(v));
    } else {
      c.LineTo(x, y_of(v));
    }
  }
  c.ClearClip();
  UseBandDefaults(c);
}

int ShowPitchReadout(Canvas& c, const BandInputs& in, int32_t sample) {
  UseBandDefaults(c);
  const int m = ColumnOf(sample, in.view_start, in.sample_rate, in.time_scale);
  const double energy = FrameEnergyDb(in.signal, sample, SamplesPerColumn(in.sample_rate, in.time_scale));
  const double period = m >= 0 && m < static_cast<int>(in.pitch_line.size()) ? in.pitch_line[m] : 0.0;
  const int y = kMiddleBandTop + in.middle_height - 18;
  // Both lines start where the widest readout still ends inside the panel's frame (right edge at
  // x = ClientWidth); the box is cleared first, so a shorter text leaves nothing of a longer one.
  const int widest = std::max({c.TextWidth(PitchReadoutText(0, in.sample_rate, false)),
                               c.TextWidth(PitchReadoutText(0, in.sample_rate, true)), c.TextWidth(kWidestIntensity)});
  const int x = std::min(in.client_width - kReadoutInset, in.client_width - kTextGap - widest);
  c.FillRect(x, y - kReadoutLineStep, in.client_width, y + c.TextHeight(), kWhite);
  c.TextOut(x, y, PitchReadoutText(period, in.sample_rate, in.pitch_axis_semitones));
  c.TextOut(x, y - kReadoutLineStep, IntensityReadoutText(energy));
  return m + LeftMargin;
}

// ---------------------------------------------------------------------------------------------------------

namespace {

// A light edge along the left and top and a dark one along the bottom and right, one pixel inside the
// outline of the box (l, t)–(r, b).
void DrawBevelEdges(Canvas& c, int l, int t, int r, int b) {
  c.FillRect(l + 1, t + 1, l + 2, b - 1, kLightEdge);
  c.FillRect(l + 1, t + 1, r - 1, t + 2, kLightEdge);
  c.FillRect(l + 1, b - 2, r - 1, b - 1, kDarkEdge);
  c.FillRect(r - 2, t + 1, r - 1, b - 1, kDarkEdge);
}

}  // namespace

void DrawBevelBox(Canvas& c, int x0, int y0, int x1) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectBrush(kBevelGrey);
  c.Rectangle(x0, y0, x1, y0 + 21);
  DrawBevelEdges(c, x0, y0, x1, y0 + 21);
  c.SelectBrush(kWhite);
}

void DrawCaptionBox(Canvas& c, int x0, int y0, int x1, const std::string& text) {
  UseBandDefaults(c);
  const int r = x1 + 1, b = y0 + 26;
  c.Rectangle(x0, y0, r, b);
  c.TextOut(x0 + 10, y0 + 4, text);
  for (int y = std::max(0, y0); y < std::min(b, c.height()); ++y)
    for (int x = std::max(0, x0); x < std::min(r, c.width()); ++x)
      if (c.GetPixel(x, y) == kWhite) c.SetPixel(x, y, kCaptionGrey);
  DrawBevelEdges(c, x0, y0, r, b);
}

}  // namespace voxtrel
