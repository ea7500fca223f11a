/*
 * Turns a sentence's pitch track and its intonation record into pixels on one canvas.
 * DrawIntonationWindow fixes the order: panel, marks and status first, then, by mode, range lines
 * over the panel or the range plot in its place. Panel and plot have separate logarithmic scales,
 * both anchored at 64 Hz. The functions share no state beyond the canvas, so each selects the
 * pens, brushes and fonts it needs. Counts read from the record are clamped before they index its
 * arrays.
 */
#include "views/intonation_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dsp/semitones.h"
#include "intonation/intonation_modes.h"
#include "intonation/segments.h"

namespace voxtrel {
namespace {

constexpr int kPanelFrameLeft = 19, kPanelFrameTop = 10, kRightMarginPx = 20;
constexpr int kPanelBaseY = 218;                 // 64 Hz
constexpr double kPanelPixelsPerOctave = 52.0;
// Rows and frequencies are parallel arrays that must agree with IntonationPanelY: 512 Hz is three
// octaves above 64 Hz, so its row is 218 - 3 * 52 = 62.
constexpr int kGridLines[4] = {62, 114, 166, 218};
constexpr int kGridHz[4] = {512, 256, 128, 64};
constexpr int kGridLabelX = 2, kGridLabelAbovePx = 8;
constexpr int kCurvePenPx = 2;
constexpr int kStatusBoxLeft = 150, kStatusBoxTop = 334, kStatusBoxBottom = 356;
constexpr int kStatusTextX = 160, kStatusTextY = 337;
constexpr int kValueAbovePx = 16, kValueBelowPx = 2, kValueIndentPx = 4;

// Values from a loaded record may be extreme: their pixels stay far outside any surface, never overflow.
constexpr int kFarOutsidePx = 100000;
// NaN has to be caught first, since clamp would pass it through, and converting it or an
// out-of-range double to int is undefined. Infinity ends at 100000.
int PixelOf(double v) {
  if (std::isnan(v)) return -kFarOutsidePx;
  return static_cast<int>(std::clamp(v, -static_cast<double>(kFarOutsidePx), static_cast<double>(kFarOutsidePx)));
}

// The period is in samples. Values up to 1, and NaN, give 0, which the callers take as unvoiced;
// otherwise 11025 / 50 = 220.5 becomes 220 Hz.
double F0OfPeriod(float period, int32_t rate) { return period > 1.0f ? std::floor(rate / period) : 0.0; }

void TextFont(Canvas& c, int height) {
  c.SelectFont(height, 0, "宋体");
  c.SetBkMode(BkMode::kTransparent);
}

std::string Fixed2(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

}  // namespace

// Raising hz to at least 1 keeps log2 finite for zero or negative input: 0 Hz gives 52 * -6 = -312
// and so y 530, below the panel. In range, 100 Hz gives floor(33.48) = 33 and y 185.
int IntonationPanelY(double hz) {
  return kPanelBaseY - PixelOf(std::floor(kPanelPixelsPerOctave * std::log2(std::max(hz, 1.0) / 64.0)));
}

void DrawIntonationPitchPanel(Canvas& c, int width, const SentencePitch& pitch, int32_t rate) {
  c.FillRect(0, 0, width, kIntonationTopHeight, kWhite);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectNullBrush();
  c.Rectangle(kPanelFrameLeft, kPanelFrameTop, width - kRightMarginPx, kIntonationTopHeight);
  TextFont(c, 12);
  c.SetTextColor(kBlack);
  c.SelectPen(PenStyle::kSolid, 1, kIntonationGrid);
  for (int i = 0; i < 4; ++i) {
    c.MoveTo(kPanelFrameLeft + 1, kGridLines[i]);
    c.LineTo(width - kRightMarginPx - 1, kGridLines[i]);
    char label[8];
    std::snprintf(label, sizeof label, "%3d", kGridHz[i]);
    c.TextOut(kGridLabelX, kGridLines[i] - kGridLabelAbovePx, label);
  }
  c.TextOut(kGridLabelX, 6, "Hz");
  c.SelectPen(PenStyle::kSolid, kCurvePenPx, kIntonationCurve);
  // Tells whether the last frame left the pen on the curve; only then is a line drawn, so an
  // unvoiced gap is not bridged.
  bool previous_voiced = false;
  for (size_t i = 0; i < pitch.period.size(); ++i) {
    const int x = kPanelLeftPx + static_cast<int>(i);
    const double f0 = F0OfPeriod(pitch.period[i], rate);
    if (f0 <= 0.0) {
      c.MoveTo(x, kIntonationTopHeight);
      previous_voiced = false;
      continue;
    }
    const int y = IntonationPanelY(f0);
    if (previous_voiced) {
      c.LineTo(x, y);
    } else {
      c.MoveTo(x, y);
      // MoveTo leaves no ink, so this pixel keeps a single voiced frame between unvoiced ones
      // visible.
      c.SetPixel(x, y, kIntonationCurve);
    }
    previous_voiced = true;
  }
}

void DrawIntonationMarks(Canvas& c, const SentencePitch& pitch, const IntonationRecord& r, int32_t rate) {
  const int segments = std::clamp<int>(r.segment_count, 0, kMaxSegments);
  c.SelectPen(PenStyle::kSolid, 1, kIntonationGreen);
  // n segments have n + 1 bounds, hence the <=; even a count of 0 draws the first bound.
  for (int i = 0; i <= segments; ++i) {
    const int x = r.segment_bounds[static_cast<size_t>(i)] + kPanelLeftPx;
    c.MoveTo(x, kPanelFrameTop);
    c.LineTo(x, kIntonationTopHeight);
  }
  // From two segments on only the solid bounds are drawn; the dotted marks below are for a
  // sentence that is not split.
  if (segments >= 2) return;
  c.SelectPen(PenStyle::kDot, 1, kIntonationGreen);
  c.SetBkMode(BkMode::kTransparent);
  // Drops a line from the curve to the panel's bottom. A frame that is unvoiced or outside the
  // track gets f0 0, so its line starts and ends at kIntonationTopHeight and has no length.
  auto mark = [&](int frame) {
    const double f0 = frame >= 0 && frame < static_cast<int>(pitch.period.size())
                          ? F0OfPeriod(pitch.period[static_cast<size_t>(frame)], rate)
                          : 0.0;
    const int top = f0 > 0.0 ? IntonationPanelY(f0) : kIntonationTopHeight;
    c.MoveTo(frame + kPanelLeftPx, top);
    c.LineTo(frame + kPanelLeftPx, kIntonationTopHeight);
  };
  // Pairs a syllable's onset with the bound that closes it: two syllables mark onset 0, bound 1,
  // onset 1, bound 2. Bound 0 gets no dotted line.
  for (int k = 0; k < std::clamp(r.SyllableCount(), 0, kMaxSyllables); ++k) {
    mark(r.voicing_onsets[static_cast<size_t>(k)]);
    mark(r.syllable_bounds[static_cast<size_t>(k) + 1]);
  }
}

void DrawIntonationRangeLines(Canvas& c, const IntonationRecord& r) {
  c.SelectPen(PenStyle::kSolid, 1, kIntonationGreen);
  for (int g = 0; g < std::clamp<int>(r.segment_count, 0, kMaxSegments); ++g) {
    if (!r.RangeDetermined(g)) continue;
    const int x0 = r.segment_bounds[static_cast<size_t>(g)] + kPanelLeftPx;
    const int x1 = r.segment_bounds[static_cast<size_t>(g) + 1] + kPanelLeftPx;
    for (const float hz : {r.high_hz[static_cast<size_t>(g)], r.low_hz[static_cast<size_t>(g)]}) {
      c.MoveTo(x0, IntonationPanelY(hz));
      c.LineTo(x1, IntonationPanelY(hz));
    }
  }
}

// Repainting the filled box erases the previous text, so an empty string serves to clear the line.
void DrawIntonationStatus(Canvas& c, int width, const std::string& text) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectBrush(kWhite);
  c.Rectangle(kStatusBoxLeft, kStatusBoxTop, width - kRightMarginPx, kStatusBoxBottom);
  if (text.empty()) return;
  TextFont(c, 16);
  c.SetTextColor(kIntonationStatusRed);
  // Long text is cut one pixel inside the frame. The clip has to be lifted afterwards, or later
  // drawing would stay confined to this box.
  c.SetClip(kStatusBoxLeft + 1, kStatusBoxTop + 1, width - kRightMarginPx - 1, kStatusBoxBottom - 1);
  c.TextOut(kStatusTextX, kStatusTextY, text);
  c.ClearClip();
}

// The record's contour offsets are already pixel distances below kPlotTopPx, while the ranges are
// converted here through PlotTop. Curves and boxes line up only if the offsets were computed for
// the same scale.
void DrawIntonationRangePlot(Canvas& c, int width, const IntonationRecord& r) {
  c.FillRect(0, 0, width, kIntonationTopHeight, kWhite);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectNullBrush();
  c.Rectangle(kPlotLeftPx, kPlotTopPx, width - kRightMarginPx, kIntonationTopHeight);
  TextFont(c, 16);
  c.SetTextColor(kBlack);
  c.TextOut(10, 8, "半");
  c.TextOut(10, 26, "音");
  c.TextOut(10, 44, "调");

  const int syllables = std::clamp(r.SyllableCount(), 0, kMaxSyllables);
  c.SelectPen(PenStyle::kSolid, kCurvePenPx, kIntonationCurve);
  for (int s = 0; s < syllables; ++s) {
    // Reset for each syllable, so that the end of one contour is not joined to the start of the
    // next.
    bool previous_valid = false;
    for (int j = 0; j < kContourPoints; ++j) {
      const int16_t offset = r.contour_offsets[static_cast<size_t>(s)][static_cast<size_t>(j)];
      if (offset == kNoOffset) {
        previous_valid = false;
        continue;
      }
      const int x = kPlotLeftPx + kPlotSyllablePx * s + kPlotPointPx * j, y = offset + kPlotTopPx;
      if (previous_valid) {
        c.LineTo(x, y);
      } else {
        c.MoveTo(x, y);
        c.SetPixel(x, y, kIntonationCurve);
      }
      previous_valid = true;
    }
  }

  // The offset of 64 Hz below kPlotTopPx: there log2 is 0 in y_of_hz, and semitone 0 lands on the
  // same row in y_of_st.
  const double top = PlotTop(r);
  auto y_of_hz = [&](double hz) {
    return PixelOf(std::trunc(top - kPlotPixelsPerOctave * std::log2(std::max(hz, 1.0) / 64.0))) + kPlotTopPx;
  };
  auto y_of_st = [&](double st) { return PixelOf(top - kPlotPixelsPerSemitone * st) + kPlotTopPx; };
  TextFont(c, 12);
  c.SetTextColor(kIntonationGreen);
  for (int g = 0; g < std::clamp<int>(r.segment_count, 0, kMaxSegments); ++g) {
    const size_t i = static_cast<size_t>(g);
    // segment_syllables holds syllable indices: a segment from 2 to 5 spans two to five syllable
    // widths right of kPlotLeftPx.
    const int x1 = kPlotSyllablePx * r.segment_syllables[i] + kPlotLeftPx;
    const int x2 = kPlotSyllablePx * r.segment_syllables[i + 1] + kPlotLeftPx;
    // Without a determined range there is no box, only the segment's highest and lowest f0 in
    // semitones, written at their heights on the scale.
    if (!r.RangeDetermined(g)) {
      c.TextOut(x1 + kValueIndentPx, y_of_st(HzToSemitone(r.max_f0[i])) - kValueAbovePx, Fixed2(HzToSemitone(r.max_f0[i])));
      c.TextOut(x1 + kValueIndentPx, y_of_st(HzToSemitone(r.min_f0[i])) + kValueBelowPx, Fixed2(HzToSemitone(r.min_f0[i])));
      continue;
    }
    const int y_hi = y_of_hz(r.high_hz[i]), y_lo = y_of_hz(r.low_hz[i]);
    // Selected anew for each box because the previous segment leaves the dotted pen behind.
    c.SelectPen(PenStyle::kSolid, 1, kIntonationGreen);
    c.SelectNullBrush();
    c.Rectangle(x1, y_hi, x2, y_lo);
    // The scale is logarithmic, so the halfway row is the middle in semitones, not in Hz: for 100
    // to 400 Hz it stands at about 200 Hz.
    c.MoveTo(x1, (y_hi + y_lo) / 2);
    c.LineTo(x2, (y_hi + y_lo) / 2);
    c.TextOut(x1 + kValueIndentPx, y_hi - kValueAbovePx, Fixed2(r.high_st[i]));
    c.TextOut(x1 + kValueIndentPx, y_lo + kValueBelowPx, Fixed2(r.low_st[i]));
    c.SelectPen(PenStyle::kDot, 1, kIntonationGreen);
    // Inner syllable limits only: a segment from 2 to 5 gets lines at 3 and 4, a segment of one
    // syllable none.
    for (int k = r.segment_syllables[i] + 1; k < r.segment_syllables[i + 1]; ++k) {
      c.MoveTo(kPlotSyllablePx * k + kPlotLeftPx, y_hi);
      c.LineTo(kPlotSyllablePx * k + kPlotLeftPx, y_lo);
    }
  }
}

void DrawIntonationWindow(Canvas& c, const IntonationPicture& p) {
  if (p.pitch == nullptr || p.record == nullptr) return;
  DrawIntonationPitchPanel(c, p.width, *p.pitch, p.sample_rate);
  DrawIntonationStatus(c, p.width, {});
  DrawIntonationMarks(c, *p.pitch, *p.record, p.sample_rate);
  DrawIntonationStatus(c, p.width, IntonationStatusText(p.mode, p.data_file_name));
  if (p.mode == intonation_mode::DetermineRanges) DrawIntonationRangeLines(c, *p.record);
  // Comes last because it clears the area down to kIntonationTopHeight, panel and marks included;
  // the status box at y 334 lies below and survives.
  if (p.mode == intonation_mode::RangePlot && p.range_state != range_state::None)
    DrawIntonationRangePlot(c, p.width, *p.record);
}

}  // namespace voxtrel
