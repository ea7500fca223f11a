#pragma once
// The live pitch trace on the strip chart of the recording display: the learner's pitch grows there as the
// take is recorded, beside the level columns, on the axis of the pitch band (a logarithmic axis, 32 pixels
// per octave, 64 Hz 29 pixels above the chart's bottom edge y = 400, so 512 Hz lies at y = 275), labelled in
// the left margin in hertz (512, 256, 128, 64, "Hz") or in semitones above 64 Hz (36, 24, 12, 0, "ST") as
// the pitch band is. A model contour is drawn faintly behind it.
//
// The chart wraps round (audio/strip_chart.h): its column x shows the samples from
// (sweep · (ClientWidth − 20) + x − 20) · (SampleRate / 100) of the take on, and the trace at x is the value
// of the pitch column those samples begin in, so that trace and level columns stand together.

#include <cstdint>
#include <span>

#include "platform/canvas.h"

namespace voxtrel {

inline constexpr Rgb kLiveTraceColor{200, 0, 0};   // the pitch band's smoothed line
inline constexpr Rgb kModelTraceColor{150, 190, 255};  // faint, behind the learner's trace
inline constexpr int kLiveTraceWidth = 2;
inline constexpr int kModelTraceWidth = 5;

struct LivePitchTrace {
  int client_width = 1260;
  int32_t sample_rate = 11025;  // of the take
  int time_scale = 100;
  int64_t sweep = 0;             // the strip chart's sweep now shown (0 for the first screen)
  std::span<const float> values;  // the live pitch: a period per column from column 0 of the take, 0 unvoiced
  // The model: a period (at model_rate) per column of its own; take column c shows model column
  // c + model_shift. Empty: no model.
  std::span<const float> model;
  int32_t model_rate = 0;
  int64_t model_shift = 0;
};

// The margin labels and the unit of the trace's axis.
void DrawLivePitchAxis(Canvas& canvas, bool semitones);
// The model behind, then the trace, clipped to the inside of the strip chart frame.
void DrawLivePitchTrace(Canvas& canvas, const LivePitchTrace& trace);

// The y of a period (samples at sample_rate) on the trace's axis.
int LivePitchY(double period, int32_t sample_rate);

}  // namespace voxtrel
