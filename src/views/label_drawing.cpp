#include "views/label_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "labels/label_messages.h"
#include "text/ipa_codes.h"

namespace voxtrel {
namespace {

using labels::kTierCount;
using labels::kTierPitch;
using labels::kTierTop;

constexpr char kTextFace[] = "宋体";
constexpr int kTextHeight = 16;
constexpr int kSpecTop = 49, kSpecBottom = 178, kSpecBase = 176;
constexpr int kBarTop = 177, kBarBottom = 198, kBarMid = 187;
constexpr int kCursorTop = 10, kCursorBottom = 379, kCursorGapTop = 178, kCursorGapBottom = 219;
constexpr int kTriangleLines = 8;
constexpr Rgb kLightEdgeColour{230, 230, 230};
constexpr Rgb kDarkEdgeColour{120, 120, 120};
constexpr Rgb kBoxGrey{192, 192, 192};

// The null brush leaves the inside untouched, so old content must be cleared by the caller. Pen
// and brush stay selected afterwards.
void Frame(Canvas& c, int l, int t, int r, int b) {
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.SelectNullBrush();
  c.Rectangle(l, t, r, b);
}

void Text(Canvas& c, int x, int y, const std::string& s, Rgb colour = kBlack) {
  c.SelectFont(kTextHeight, 0, kTextFace);
  c.SetBkMode(BkMode::kTransparent);
  c.SetTextColor(colour);
  c.TextOut(x, y, s);
}

// f must take exactly one double; a result longer than 31 characters is cut.
std::string Format(const char* f, double v) {
  char b[32];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

}  // namespace

// Above one sample per pixel, a column shows the extremes of its stretch; at or below it, samples
// are drawn one per pixel. Drawing stops where the signal ends, so a short signal leaves the right
// part with only the centre line.
int32_t DrawWaveformBand(Canvas& c, int w, double spp, int32_t first, std::span<const int16_t> signal,
                         int32_t rate, int top, int bottom, int divisor, bool channel2) {
  const int32_t count = static_cast<int32_t>(signal.size());
  Frame(c, 19, top, w - 19, bottom);
  c.SetClip(19, top, w - 19, bottom);
  const int y0 = (top + bottom) / 2;
  // A quiet signal can bring the divisor to 0 (a peak of 5 gives 5 * 7 / 40 = 0), which would
  // divide by zero in y_of.
  const int div = std::max(divisor, 1);
  auto y_of = [&](int v) { return y0 - v / div; };
  const int n = labels::VisibleWidth(w);
  first = labels::ClampFirstSample(first, w, spp, count);
  c.SelectPen(PenStyle::kSolid, 1, channel2 ? kLabelWaveGreen : kLabelWaveRed);
  if (spp > 1.0) {
    for (int i = 0; i < n; ++i) {
      // Both ends are truncated from the same product, so neighbouring columns neither overlap nor
      // skip samples: at 2.5 samples per pixel column 0 takes samples 0 and 1, column 1 takes 2 to
      // 4.
      const int64_t lo = static_cast<int64_t>(std::trunc(i * spp)) + first;
      const int64_t hi = std::min<int64_t>(static_cast<int64_t>(std::trunc((i + 1) * spp)) + first, count);
      if (lo >= hi) break;  // past the signal: draw what exists
      int mx = signal[static_cast<size_t>(lo)], mn = mx;
      for (int64_t k = lo; k < hi; ++k) {
        mx = std::max<int>(mx, signal[static_cast<size_t>(k)]);
        mn = std::min<int>(mn, signal[static_cast<size_t>(k)]);
      }
      if (i == 0) c.MoveTo(20, y_of(mx));
      else c.LineTo(20 + i, y_of(mx));
      // With more than two samples the stroke goes from largest to smallest, to the last sample,
      // then to the first sample of the next column, which joins steep jumps. At exactly 2 the
      // largest and last suffice; between 1 and 2 only the largest is drawn.
      if (spp > 2.0) {
        c.LineTo(20 + i, y_of(mn));
        c.LineTo(20 + i, y_of(signal[static_cast<size_t>(hi - 1)]));
        if (hi < count) c.LineTo(21 + i, y_of(signal[static_cast<size_t>(hi)]));
      } else if (spp == 2.0) {
        c.LineTo(20 + i, y_of(signal[static_cast<size_t>(hi - 1)]));
      }
    }
  } else {
    for (int i = 0; i < n && first + i < count; ++i) {
      const int y = y_of(signal[static_cast<size_t>(first + i)]);
      if (i == 0) c.MoveTo(20, y);
      else c.LineTo(20 + i, y);
    }
  }
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.MoveTo(20, y0);
  c.LineTo(w - 20, y0);
  c.ClearClip();
  // The editor's own band ends at y 50 and so gets no times. The right-hand time is that of the
  // band's edge, even where the signal ends earlier.
  if (bottom >= kTimeCaptionMinBottom && rate > 0) {
    Text(c, 21, bottom - 16, Format("%5.2f", static_cast<double>(first) / rate));
    Text(c, w - 54, bottom - 16, Format("%5.2f", (first + n * spp) / rate));
  }
  return first;
}

void DrawLabelSpectrogramBand(Canvas& c, const labels::LabelSpectrogram& band, int32_t rate, int w) {
  Frame(c, 19, kSpecTop, w - 19, kSpecBottom);
  if (rate <= 0) return;
  // The levels row by row into the image's scanlines (a band is 127 000 pixels), then the peaks over them.
  QImage& image = c.image();
  const int columns = std::clamp(image.width() - 20, 0, static_cast<int>(band.columns.size()));
  const bool direct = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
                      image.format() == QImage::Format_ARGB32_Premultiplied;
  for (int k = 0; k < labels::kSpectrogramBandRows; ++k) {
    const int y = kSpecBase - k;
    if (y < 0 || y >= image.height()) continue;
    if (!direct) {
      for (int j = 0; j < columns; ++j) {
        const uint8_t level = band.columns[static_cast<size_t>(j)].level[static_cast<size_t>(k)];
        c.SetPixel(j + 20, y, Rgb{255, level, level});
      }
      continue;
    }
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y)) + 20;
    for (int j = 0; j < columns; ++j) {
      const uint8_t level = band.columns[static_cast<size_t>(j)].level[static_cast<size_t>(k)];
      line[j] = qRgb(255, level, level);
    }
  }
  for (size_t j = 0; j < band.columns.size(); ++j) {
    const auto& col = band.columns[j];
    const int x = static_cast<int>(j) + 20;
    for (int p = 0; p < col.peak_count; ++p) {
      const int row = static_cast<int>(std::trunc(col.peak_hz[static_cast<size_t>(p)] * 256 / rate));
      if (row >= 0 && row < labels::kSpectrogramBandRows) c.SetPixel(x, kSpecBase - row, kLabelPeakBlue);
    }
  }
  const int step = 512000 / rate;
  if (step > 0) {
    c.SelectPen(PenStyle::kSolid, 1, kLabelGridRed);
    for (int m = step, khz = 2; m < 128; m += step, khz += 2) {
      const int y = kSpecBottom - m;
      c.MoveTo(20, y);
      c.LineTo(w - 20, y);
      Text(c, 20, y - 8, (std::to_string(khz) + "K").substr(0, 2));
    }
  }
  Text(c, 20, 50, "Hz");
  Text(c, 5, 160, "t=");
  Text(c, 21, 160, Format("%04.2f", static_cast<double>(band.first_sample) / rate));
  Text(c, w - 40, 160, Format("%4.2f", static_cast<double>(band.end_sample) / rate));
  Text(c, 350, 52, labels::kBandCaption);
}

void DrawRaisedBox(Canvas& c, int l, int t, int r, int b) {
  c.FillRect(l, t, r, b, kBoxGrey);
  c.SelectPen(PenStyle::kSolid, 1, kLightEdgeColour);
  c.MoveTo(l, b - 1);
  c.LineTo(l, t);
  c.LineTo(r - 1, t);
  c.SelectPen(PenStyle::kSolid, 1, kDarkEdgeColour);
  // No MoveTo here: the dark edge continues from the top right corner where the light one ended,
  // so the two strokes must keep their order.
  c.LineTo(r - 1, b - 1);
  c.LineTo(l, b - 1);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
}

void DrawLabelScrollBar(Canvas& c, int w, const labels::ScrollThumb& thumb) {
  Frame(c, 20, kBarTop, w - 20, kBarBottom);
  DrawRaisedBox(c, 20, kBarTop, 40, kBarTop + 21);
  DrawRaisedBox(c, w - 40, kBarTop, w - 20, kBarTop + 21);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  // Column k reaches k pixels further up and down than the tip, which gives arrows pointing left
  // from x 24 and right from w - 26.
  for (int k = 0; k < kTriangleLines; ++k) {
    c.MoveTo(24 + k, kBarMid - k);
    c.LineTo(24 + k, kBarMid + k + 1);
    c.MoveTo(w - 26 - k, kBarMid - k);
    c.LineTo(w - 26 - k, kBarMid + k + 1);
  }
  // A width of 0 means no thumb is shown.
  if (thumb.width > 0) DrawRaisedBox(c, thumb.left, kBarTop, thumb.left + thumb.width, kBarTop + 21);
}

// One red line with orange ones two pixels to either side. Visibility is not checked here;
// DrawTierMarkers does that for stored markers.
void DrawMarker(Canvas& c, int tier, int32_t sample, const labels::PixelMap& map) {
  const int x = map.PixelOf(sample);
  const int top = kTierTop + kTierPitch * tier, bottom = top + 40;
  c.SelectPen(PenStyle::kSolid, 1, kMarkerRed);
  c.MoveTo(x, top);
  c.LineTo(x, bottom);
  c.SelectPen(PenStyle::kSolid, 1, kMarkerOrange);
  for (int dx : {-2, 2}) {
    c.MoveTo(x + dx, top);
    c.LineTo(x + dx, bottom);
  }
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
}

void DrawTierMarkers(Canvas& c, const labels::LabelSet& set, const labels::PixelMap& map, int w) {
  const double end = map.first_sample + labels::VisibleWidth(w) * map.samples_per_pixel;
  for (int t = 0; t < kTierCount; ++t) {
    for (int32_t s : set.tiers[static_cast<size_t>(t)].markers) {
      // Strict on both sides, so a marker exactly on the view's first sample or its end is left
      // out.
      if (s > map.first_sample && s < end) DrawMarker(c, t, s, map);
    }
  }
}

void DrawTierLabels(Canvas& c, const labels::LabelSet& set, const labels::PixelMap& map, int w) {
  const double end = map.first_sample + labels::VisibleWidth(w) * map.samples_per_pixel;
  for (int t = 0; t < kTierCount; ++t) {
    for (const labels::LabelRecord& l : set.tiers[static_cast<size_t>(t)].labels) {
      // Only the start decides: a label that begins before the view is left out even if its end is
      // visible.
      if (l.start < map.first_sample || l.start > end) continue;
      const int x1 = map.PixelOf(l.start);
      const int len = static_cast<int>(l.text.size());
      // Centres the text at 4 pixels per stored byte to the left of its middle, counted before
      // conversion to UTF-8. Two bytes between x 100 and 200 start at 150 - 8 = 142.
      const int x = l.IsPoint() ? x1 - 4 * len : (x1 + map.PixelOf(l.end)) / 2 - 4 * len;
      Text(c, x, 230 + kTierPitch * t, IpaTextToUtf8(l.text));
    }
  }
}

// view and set must not be null; the spectrogram may be.
labels::ScrollThumb DrawLabelWindow(Canvas& c, const LabelWindowInput& in) {
  const labels::LabelView& v = *in.view;
  const int w = v.client_width;
  const int32_t count = static_cast<int32_t>(in.signal.size());
  const labels::PixelMap map = labels::ViewPixelMap(v, count);
  if (v.mode == labels::label_mode::kNotPainted) c.FillRect(0, 0, c.width(), c.height(), kWhite);
  // Each band is cleared before it is drawn, so that a scroll or zoom leaves nothing of the last view.
  c.FillRect(20, kLabelWaveTop + 1, w - 20, kLabelWaveBottom - 1, kWhite);
  // A peak of 20000 gives the divisor 3500, so it stands 5 pixels from the centre line.
  DrawWaveformBand(c, w, map.samples_per_pixel, map.first_sample, in.signal, in.sample_rate, kLabelWaveTop,
                   kLabelWaveBottom, in.amplitude_peak * 7 / 40);
  c.FillRect(20, kSpecTop + 1, w - 20, kSpecBottom - 1, kWhite);
  if (in.spectrogram) DrawLabelSpectrogramBand(c, *in.spectrogram, in.sample_rate, w);
  else Frame(c, 19, kSpecTop, w - 19, kSpecBottom);
  // The thumb is computed from the first sample actually drawn, which may differ from the one in
  // the view, so bar and curve agree.
  labels::LabelView drawn = v;
  drawn.first_sample = map.first_sample;
  const labels::ScrollThumb thumb = labels::ThumbOf(drawn, count);
  c.FillRect(21, kBarTop + 1, w - 21, kBarBottom - 1, kWhite);
  DrawLabelScrollBar(c, w, thumb);
  Text(c, 100, 202, labels::kTierCaption);
  for (int t = 0; t < kTierCount; ++t) {
    // Frame left the null brush selected; white makes the boxes opaque, which wipes old markers
    // and labels. They are therefore drawn after this loop.
    c.SelectBrush(kWhite);
    c.SelectPen(PenStyle::kSolid, 1, kBlack);
    c.Rectangle(20, kTierTop + kTierPitch * t, w - 20, 261 + kTierPitch * t);
    Text(c, 5, 225 + kTierPitch * t, std::to_string(t + 1));
  }
  c.SelectBrush(kWhite);
  c.Rectangle(105, 404, w - 20, 430);
  Text(c, 112, 408, v.status, kStatusRed);
  DrawTierMarkers(c, *in.set, map, w);
  DrawTierLabels(c, *in.set, map, w);
  return thumb;
}

namespace {
// The single definition of the cursor's rows: 10 to 177 and 220 to 379, 328 pixels. Saving and
// restoring both rely on its order.
template <typename F>
void CursorRows(F&& f) {
  for (int y = kCursorTop; y <= kCursorBottom; ++y) {
    if (y < kCursorGapTop || y > kCursorGapBottom) f(y);
  }
}
}  // namespace

void CursorLine::Hide(Canvas& c) {
  if (!shown_) return;
  size_t i = 0;
  // saved_ is read in the order MoveTo filled it, so each pixel returns to its own row.
  CursorRows([&](int y) { c.SetPixel(x_, y, saved_[i++]); });
  shown_ = false;
}

void CursorLine::MoveTo(Canvas& c, int x) {
  auto rows = [](auto&& f) { CursorRows(f); };
  // Must precede the reading of pixels: if x is unchanged, the blue line itself would otherwise be
  // saved as background.
  Hide(c);
  saved_.clear();
  rows([&](int y) { saved_.push_back(c.GetPixel(x, y)); });
  rows([&](int y) { c.SetPixel(x, y, kCursorBlue); });
  x_ = x;
  shown_ = true;
}

void DrawInsertedText(Canvas& c, const labels::InsertedText& text, int weight) {
  const labels::InsertFont f = labels::InsertFontFor(text.size);
  c.SelectFont(f.height, f.width, kTextFace, weight);
  c.SetBkMode(BkMode::kTransparent);
  c.SetTextColor(kBlack);
  c.TextOut(text.x, text.y, IpaTextToUtf8(text.text));
}

void DrawInsertedTexts(Canvas& c, std::span<const labels::InsertedText> table) {
  // Drawn in table order, so a later text lies over an earlier one where they overlap.
  for (const labels::InsertedText& t : table) DrawInsertedText(c, t, labels::kShownTextWeight);
}

std::vector<IpaMark> IpaMarksOf(std::span<const labels::IpaItem> items) {
  std::vector<IpaMark> marks;
  for (const labels::IpaItem& item : items) marks.push_back({item.position, IpaTextToUtf8(item.text)});
  return marks;
}

}  // namespace voxtrel
