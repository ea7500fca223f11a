/*
 * Draws the analysis display and the segment chart, sharing the markers and drawing defaults of
 * the point chart. In the display one pixel column stands for 10 ms, so amplitude curve, seconds,
 * spectra and formant dots all count columns from x = 20 and line up. DrawSegmentChartAxes clears
 * the whole canvas, so it has to run before DrawSegmentChartPoints.
 */
#include "views/vowel_segment_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <QImage>

#include "views/vowel_chart_drawing.h"

namespace voxtrel {

namespace {

constexpr int kLeft = 20;
constexpr int kAmplitudeBase = 50;
constexpr int kAmplitudeRange = 35;     // pixels the largest amplitude rises above the base line
constexpr int kPictureTop = 51;
constexpr int kPictureRows = 128;
constexpr int kDotBase = 178;
constexpr int kGridBase = 180;
constexpr int kMinDisplaySamples = 2000;
constexpr int kColumnsPerSecond = 100;

std::string Format(const char* format, int value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void Line(Canvas& c, int x0, int y0, int x1, int y1) {
  c.MoveTo(x0, y0);
  c.LineTo(x1, y1);
}

}  // namespace

void DrawAnalysisDisplay(Canvas& c, const AnalysisDisplayInput& in) {
  UseVowelPictureDefaults(c);
  c.FillRect(0, 0, in.client_width + 19, in.client_height + 15, kWhite);
  c.Rectangle(kLeft - 1, 10, in.client_width + 1, 180);
  Line(c, kLeft, kAmplitudeBase, in.client_width - 20, kAmplitudeBase);
  // A short signal leaves just the empty frame and base line. The rate test also protects the
  // divisions by sample_rate below.
  if (in.sample_count < kMinDisplaySamples || in.sample_rate <= 0) return;

  // Amplitude curve.
  const int64_t per_column = in.sample_rate / kColumnsPerSecond;
  // Multiplying in 64 bits before dividing avoids overflow and keeps the fraction: 55125 samples
  // at 11025 Hz give 500 columns. The curve's size limits the count so that the index stays inside
  // it.
  const auto columns = static_cast<int64_t>(std::min<int64_t>(
      int64_t{in.view_length} * kColumnsPerSecond / in.sample_rate, static_cast<int64_t>(in.amplitude_curve.size())));
  const int64_t scanned = std::min<int64_t>(per_column > 0 ? in.view_length / per_column : 0,
                                            static_cast<int64_t>(in.amplitude_curve.size()));
  int m = 0;
  for (int64_t i = 0; i < scanned; ++i) m = std::max<int>(m, in.amplitude_curve[static_cast<size_t>(i)]);
  // A maximum of 7000 gives d = 200, and the peak rises 35 pixels to y = 15. The lower limit of 1
  // prevents division by zero in a silent or very quiet view.
  const int d = std::max(1, m / kAmplitudeRange);
  std::vector<Point> curve;
  for (int64_t i = 0; i < columns; ++i) {
    curve.push_back({kLeft + static_cast<int>(i), kAmplitudeBase - in.amplitude_curve[static_cast<size_t>(i)] / d});
  }
  c.SelectPen(PenStyle::kSolid, 1, kAmplitudeDarkRed);
  if (curve.size() >= 2) c.Polyline(curve);
  c.SelectPen(PenStyle::kSolid, 1, kBlack);

  // Time axis: whole seconds.
  const int64_t t0 = int64_t{in.view_start} * kColumnsPerSecond / in.sample_rate;
  int64_t second = t0 / kColumnsPerSecond + 1;
  // Starts at the first whole second after the view's start. With t0 = 120 columns that is second
  // 2, at x = 120 − 20 = 100. A view starting exactly on a second gets its first tick at x = 120.
  for (int x = 120 - static_cast<int>(t0 % kColumnsPerSecond); x < in.client_width - 20; x += 100, ++second) {
    Line(c, x, 49, x, 42);
    c.TextOut(x + 3, 34, Format("%d", static_cast<int>(second)));
  }
  c.TextOut(in.client_width - 40, 31, "T(秒)");

  // The spectra of the frames and their formants.
  if (in.frames != nullptr) {
    const int width = (in.client_width - 20) / 4 * 4;
    QImage picture(width, kPictureRows, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Frames beyond the picture's width are dropped, because setPixel must stay inside the image.
    const int frames = std::min<int>(width, static_cast<int>(in.frames->spectra.size()));
    for (int j = 0; j < frames; ++j) {
      const auto& s = in.frames->spectra[static_cast<size_t>(j)];
      for (int k = 0; k < kPictureRows; ++k) {
        // Each row combines two neighbouring spectrum values, so every spectrum must hold at least
        // 256. Negative values count as zero.
        const double a = std::max(0.0, s[static_cast<size_t>(2 * k)]);
        const double b = std::max(0.0, s[static_cast<size_t>(2 * k + 1)]);
        // Green and blue fall as the level rises, from white to pure red: a sum of 50 gives g =
        // 155, and from 127.5 upwards g is 0.
        const int g = std::clamp(255 - static_cast<int>(std::trunc(2.0 * (a + b))), 0, 255);
        // Image rows count downwards, so k = 0 goes to the last row, which appears at y = 178, the
        // base of the formant dots.
        picture.setPixel(j, kPictureRows - 1 - k, qRgb(255, g, g));
      }
    }
    c.BitBlt(kLeft, kPictureTop, width, kPictureRows, picture, 0, 0);
    for (size_t j = 0; j < in.frames->formants.size(); ++j) {
      for (double f : in.frames->formants[j]) {
        if (f <= 0) continue;
        // A row spans sample_rate/256 Hz, as in the picture: 2000 Hz at 11025 Hz is 46 rows up, at
        // y = 132.
        c.SetPixel(kLeft + static_cast<int>(j), kDotBase - static_cast<int>(std::trunc(f * 256 / in.sample_rate)),
                   kFormantDotBlue);
      }
    }
  }

  // Frequency grid: a line every 2 kHz (512000/SampleRate rows), labelled "2K", "4K", …
  const int step = 512000 / in.sample_rate;
  c.SelectPen(PenStyle::kSolid, 1, kVowelGridRed);
  // At 11025 Hz the step is 46 and lines fall at 46 and 92. A rate above 512000 makes the step 0,
  // and the test on step then keeps the loop from running forever.
  for (int v = step; step > 0 && v < kPictureRows; v += step) {
    Line(c, kLeft, kGridBase - v, in.client_width, kGridBase - v);
    // Two characters are kept, so from 10 kHz the label is the bare number without the K.
    c.TextOut(1, 172 - v, Format("%dK", 2 * v / step).substr(0, 2));
  }
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
  c.TextOut(4, 168, "0");
  c.TextOut(1, 44, "Hz");
}

void DrawSegmentChartAxes(Canvas& c) {
  UseVowelPictureDefaults(c);
  c.FillRect(0, 0, c.width(), c.height(), kWhite);
  c.TextOut(40, 390, kSegmentChartTitle);
  Line(c, 380, 25, 380, 390);
  for (int k = 1; k <= 7; ++k) {
    // 50 pixels are 200 Hz, the scale SegmentChartPosition uses for the points.
    Line(c, 380, 50 * k, 385, 50 * k);
    c.TextOut(385, 50 * k - 8, Format("%d", 200 * k));
  }
  Line(c, 380, 25, 20, 25);
  for (int f : {500, 1000, 2000}) {
    const int x = vowel::SegmentChartPosition(0, f).x;
    Line(c, x, 20, x, 25);
    c.TextOut(x - 16, 5, Format("%d", f));
  }
  c.TextOut(385, 390, "F1");
  c.TextOut(20, 5, "F2");
}

void DrawSegmentChartPoints(Canvas& c, std::span<const vowel::SeriesFrame> series, bool connect) {
  int last_x = 0, last_y = 0;
  c.SelectBrush(kWhite);
  for (const vowel::SeriesFrame& f : series) {
    if (!f.accepted) continue;
    // q runs the colour from red at 0 to blue at 255; q = 100 gives (155, 0, 100). Values outside
    // that range would wrap in the casts.
    const Rgb colour{static_cast<uint8_t>(255 - f.q), 0, static_cast<uint8_t>(f.q)};
    c.SelectPen(PenStyle::kSolid, 1, colour);
    DrawVowelMarker(c, vowel::MarkerShape::kCircle, f.position.x, f.position.y);
    // Zero in last_x and last_y means no earlier point. Rejected frames do not reset them, so a
    // line bridges the gap between accepted neighbours.
    if (connect && last_x > 0 && last_y > 0) Line(c, last_x, last_y, f.position.x, f.position.y);
    last_x = f.position.x;
    last_y = f.position.y;
  }
  c.SelectPen(PenStyle::kSolid, 1, kBlack);
}

}  // namespace voxtrel
