#pragma once
// Drawing of the vowel charts' frame series, from values they are given:
//   - the analysis display above the point chart (main window, y = 10 … 180): the amplitude curve, the time
//     axis, the LPC spectra of the 10-ms frames as a 128-row picture at (20, 51) with the formants as blue
//     dots, and the frequency grid;
//   - the segment chart window (client 430 × 416, its template's 215 × 208 dialog units): F1 and F2 axes,
//     one circle per accepted 10-ms frame coloured from red (first) to blue (last), joined when asked.

#include <cstdint>
#include <span>

#include "platform/canvas.h"
#include "vowel/segment_series.h"

namespace voxtrel {

inline constexpr int kSegmentChartWidth = 430;
inline constexpr int kSegmentChartHeight = 416;
inline constexpr Rgb kAmplitudeDarkRed{64, 0, 0};
inline constexpr Rgb kFormantDotBlue{0, 0, 200};
inline constexpr Rgb kVowelGridRed{180, 0, 0};

inline constexpr char kSegmentChartTitle[] = "声学元音图（一段语音）  红色->蓝色：先->后";

struct AnalysisDisplayInput {
  std::span<const int16_t> amplitude_curve;  // AmplitudeCurve of the view, one value per 10-ms column
  int32_t view_start = 0;                    // ViewStart
  int32_t view_length = 0;                   // ViewLength
  int32_t sample_count = 0;                  // SampleCount
  int sample_rate = 11025;                   // SampleRate
  int client_width = 1260;                   // ClientWidth
  int client_height = 800;                   // ClientHeight
  const vowel::ViewFrames* frames = nullptr;  // AnalyseViewFrames of the view
};

void DrawAnalysisDisplay(Canvas& c, const AnalysisDisplayInput& in);

void DrawSegmentChartAxes(Canvas& c);

// The frames' circles (accepted frames only), each line from the previous accepted point when connect.
void DrawSegmentChartPoints(Canvas& c, std::span<const vowel::SeriesFrame> series, bool connect);

}  // namespace voxtrel
