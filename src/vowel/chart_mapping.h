#pragma once
// Where a vowel lands on the charts (pixels of the main window's client area, truncated toward zero).
//
//   hertz:          x = 300 − 100·log2(F2/500), y = 220 + trunc(F1 − 200)/4 (integer division);
//                   the F3 mark at x3 = 380 + 100·log2(F3/1500), same y, only when F3 > F2.
//                   Outside the point chart (mean vowels drawn over other views) 200 Hz lies at y = 170.
//   relative Bark:  B0 = Bark(ReferenceF0), B1 = Bark(F1), B2 = Bark(F2);
//                   x = 330 − 25·(B2 − B1), y = 200 + 40·(B1 − B0 + 1); no F3 mark.
//   segment chart:  its own window, whose axes put 200 Hz of F1 every 50 pixels from y = 0 and F2 = 500 Hz at
//                   x = 330: x = 330 − 100·log2(F2/500), y = F1/4. Its points use the same mapping so that
//                   they sit on its axes.
// So in hertz F2 runs logarithmically from 2000 Hz (x = 100) over 1000 Hz (200) to 500 Hz (300), F1 linearly
// downwards 4 Hz per pixel, F3 logarithmically to the right from 1500 Hz (380) over 3000 (480) to 6000 (580).
//
// Bark(f) = 7·ln(f/650 + sqrt(f²/422500 + 1)), f in Hz.

#include <cstdint>

namespace voxtrel::vowel {

enum class Coordinates : int16_t { kHertz = 0, kRelativeBark = 1 };  // VowelChartBark

inline constexpr int kChartZeroY = 220;       // y of F1 = 200 Hz on the point chart
inline constexpr int kOverlayZeroY = 170;     // y of F1 = 200 Hz outside the point chart
inline constexpr int kSegmentChartF2X = 330;  // x of F2 = 500 Hz in the segment chart window

struct ChartPosition {
  int x = 0, y = 0;
  bool has_f3_mark = false;
  int x3 = 0;  // meaningful with has_f3_mark
};

double Bark(double hz);

// zero_y: kChartZeroY on the point chart, kOverlayZeroY elsewhere.
ChartPosition HertzPosition(double f1, double f2, double f3, int zero_y = kChartZeroY);
ChartPosition BarkPosition(double f1, double f2, double reference_f0);
ChartPosition ChartPositionOf(Coordinates c, double f1, double f2, double f3, double reference_f0);
ChartPosition SegmentChartPosition(double f1, double f2);

// The sample a click at column x of the top band marks: (x − 20)·SampleRate/TimeScale + ViewStart, limited to
// 0 … SampleCount − 600 (to 0 for a signal shorter than 600 samples), so that the frame lies in the signal.
int32_t ClickedSample(int x, int32_t view_start, int32_t sample_rate, int time_scale, int32_t sample_count);

}  // namespace voxtrel::vowel
