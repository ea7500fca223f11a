#pragma once
// The frame series of the vowel charts.
//
// Segment series (the segment chart, one point per 10 ms of the selection): frames every SampleRate/100
// samples from the selection start while the offset lies inside the selection of L samples; n = L/(SampleRate/
// 100). Each frame is measured like a chart point (point_measurement.h) in the low-passed copy of the
// selection, which reaches the 25 ms past its end that the last frames read; frame j is coloured red 255 − q,
// blue q with q = 255·j/n, and q = 0 when the selection is shorter than one step (n = 0: one red point).
//
// View frames (the analysis display above the point chart): frames of SampleRate/40 samples every
// SampleRate·0.01 samples over the view (trunc(ViewLength/step) frames, frame j at trunc(j·step)), each the
// LPC spectrum (flag 1, order 14) of the low-passed view and its first three formants, unfiltered by
// bandwidth.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "vowel/chart_mapping.h"
#include "vowel/point_measurement.h"

namespace voxtrel::vowel {

inline constexpr int kSeriesFramesPerSecond = 100;

struct SeriesFrame {
  int32_t offset = 0;  // samples from the selection start
  VowelFormants formants;
  bool accepted = false;
  ChartPosition position;  // in the segment chart window (SegmentChartPosition)
  int q = 0;               // colour: red 255 − q, green 0, blue q
};

// sel_end ≤ sel_start gives no frames.
std::vector<SeriesFrame> SegmentSeries(std::span<const int16_t> signal, int32_t sel_start, int32_t sel_end,
                                       int sample_rate, int amplitude_peak);

// q of frame j of n steps.
int SeriesColour(int j, int n);

struct ViewFrames {
  std::vector<std::array<double, 256>> spectra;  // dB above the floor, bin k at k·SampleRate/512 Hz
  std::vector<std::array<double, 3>> formants;   // Hz, 0 = not found
};

ViewFrames AnalyseViewFrames(std::span<const int16_t> signal, int32_t view_start, int32_t view_length,
                             int sample_rate, int amplitude_peak);

}  // namespace voxtrel::vowel
