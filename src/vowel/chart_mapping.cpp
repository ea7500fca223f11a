/*
 * Maps formant frequencies to chart pixels, and a click's column back to a sample. ChartPositionOf
 * picks the hertz or Bark mapping; the segment chart has its own mapping with the same octave and
 * hertz scales. Computed coordinates pass through Truncate, which keeps the logarithm of zero from
 * reaching an integer cast.
 */
#include "vowel/chart_mapping.h"

#include <algorithm>
#include <cmath>

#include "dsp/formants.h"

namespace voxtrel::vowel {

namespace {
constexpr double kF2ReferenceHz = 500.0;
constexpr double kF3ReferenceHz = 1500.0;
constexpr double kPixelsPerOctave = 100.0;
constexpr int kHertzF2X = 300;  // x of F2 = 500 Hz
constexpr int kHertzF3X = 380;  // x of F3 = 1500 Hz
constexpr double kF1BaseHz = 200.0;
constexpr int kHzPerPixel = 4;
constexpr int kBarkZeroX = 330;
constexpr double kPixelsPerBarkX = 25.0;
constexpr int kBarkZeroY = 200;
constexpr double kPixelsPerBarkY = 40.0;
constexpr int kLeftMargin = 20;
constexpr int32_t kFrameReach = 600;  // samples a click's frame may read after it

// Screen coordinates are 16-bit; a frequency of 0 (log of 0) lands at the edge of that range.
int Truncate(double v) {
  // clamp would let NaN through, and casting NaN to int is undefined. A negative F2 gives NaN and
  // so x = 0, while F2 = 0 gives infinity and x = 32767.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}
}  // namespace

double Bark(double hz) { return HzToBark(hz); }

ChartPosition HertzPosition(double f1, double f2, double f3, int zero_y) {
  ChartPosition p;
  p.x = Truncate(kHertzF2X - kPixelsPerOctave * std::log2(f2 / kF2ReferenceHz));
  // F1 = 500 gives 220 + 300/4 = 295. Integer division rounds toward zero, so values above 196 and
  // below 204 Hz all land on zero_y.
  p.y = zero_y + Truncate(f1 - kF1BaseHz) / kHzPerPixel;
  if (f3 > f2) {
    p.has_f3_mark = true;
    p.x3 = Truncate(kHertzF3X + kPixelsPerOctave * std::log2(f3 / kF3ReferenceHz));
  }
  return p;
}

ChartPosition BarkPosition(double f1, double f2, double reference_f0) {
  const double b0 = Bark(reference_f0), b1 = Bark(f1), b2 = Bark(f2);
  ChartPosition p;
  p.x = Truncate(kBarkZeroX - kPixelsPerBarkX * (b2 - b1));
  // The added 1 puts B1 = B0 at y = 240, one Bark below the axis.
  p.y = Truncate(kBarkZeroY + kPixelsPerBarkY * (b1 - b0 + 1.0));
  return p;
}

ChartPosition ChartPositionOf(Coordinates c, double f1, double f2, double f3, double reference_f0) {
  return c == Coordinates::kRelativeBark ? BarkPosition(f1, f2, reference_f0) : HertzPosition(f1, f2, f3);
}

ChartPosition SegmentChartPosition(double f1, double f2) {
  ChartPosition p;
  p.x = Truncate(kSegmentChartF2X - kPixelsPerOctave * std::log2(f2 / kF2ReferenceHz));
  p.y = Truncate(f1) / kHzPerPixel;
  return p;
}

int32_t ClickedSample(int x, int32_t view_start, int32_t sample_rate, int time_scale, int32_t sample_count) {
  if (time_scale <= 0) return 0;
  // A click left of x = 20 may give a negative sample, which the clamp raises to 0. Column 120 at
  // 11025 Hz, scale 100 and start 5000 gives 16025.
  const int64_t s = int64_t{x - kLeftMargin} * sample_rate / time_scale + view_start;
  const int64_t last = std::max<int64_t>(0, int64_t{sample_count} - kFrameReach);
  return static_cast<int32_t>(std::clamp<int64_t>(s, 0, last));
}

}  // namespace voxtrel::vowel
