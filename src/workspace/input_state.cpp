/*
 * Copies the workspace fields that mouse and keyboard handling needs into an InputState and writes
 * the changeable ones back. The hit tests and the conversions between pixels and samples read only
 * that copy, so they follow changes made to it before StoreInputState runs. Sample count, clip
 * state, sample rate and window size are not written back.
 */
#include "workspace/input_state.h"

#include <algorithm>

#include "dsp/band_curves.h"

namespace voxtrel {

InputState InputStateOf(const Workspace& ws) {
  InputState s;
  // Each cast assigns just one base part of the state, leaving the other members untouched.
  static_cast<SignalView&>(s) = ViewOf(ws);
  static_cast<BandLayout&>(s) = BandLayoutOf(ws);
  s.sample_count = ws.SampleCount;
  s.range_start = ws.RangeStart;
  s.range_end = ws.RangeEnd;
  s.mode = ws.AnalysisMode;
  s.saved_mode = ws.SavedMode;
  s.clip_valid = ws.ClipValid != 0;
  s.thumb = ws.Thumb;
  s.drag_origin_x = ws.DragOriginX;
  s.area = ws.Area;
  s.detail_divisor = ws.DetailDivisor;
  s.pitch_axis_semitones = ws.PitchAxisSemitones;
  return s;
}

void StoreInputState(Workspace& ws, const InputState& s) {
  ws.ViewStart = s.view_start;
  ws.ViewLength = s.view_length;
  ws.SelStart = s.sel_start;
  ws.SelEnd = s.sel_end;
  ws.LeftMark = s.left_mark;
  ws.RightMark = s.right_mark;
  ws.RangeStart = s.range_start;
  ws.RangeEnd = s.range_end;
  // DetailStep is 16 bits wide: a step of 40000 is stored as 32767 rather than wrapping negative,
  // and 0 becomes 1.
  ws.DetailStep = static_cast<int16_t>(std::clamp(s.detail_step, 1, 32767));
  ws.AnalysisMode = s.mode;
  ws.SavedMode = s.saved_mode;
  ws.Thumb = s.thumb;
  ws.DragOriginX = s.drag_origin_x;
  ws.Area = s.area;
  ws.DetailDivisor = std::max(1, s.detail_divisor);
  ws.PitchAxisSemitones = s.pitch_axis_semitones;
}

void UpdateScrollThumb(Workspace& ws) {
  // During a thumb drag the stored position stands; recomputing it from ViewStart would override
  // the drag.
  if (ws.AnalysisMode != mode::ThumbDrag) ws.Thumb = ThumbFor(ws.ClientWidth, ws.SampleRate, ws.SampleCount, ws.ViewStart);
}

bool InTopBand(const InputState& s, int x, int y) {
  return x >= LeftMargin + 1 && x <= s.client_width - 1 && y >= kTopBandTop + 1 && y <= kTopBandBaseline;
}

bool InScrollStrip(const InputState& s, int x, int y) {
  return x >= kScrollStripLeft && x <= s.client_width + 1 && y >= kScrollHitTop && y <= kScrollHitBottom;
}

bool InMiddleBand(const InputState& s, int x, int y) {
  return x >= LeftMargin + 1 && y >= kMiddleBandTop + 1 && y <= kMiddleBandTop - 1 + s.middle_height;
}

bool InDetailBand(const InputState& s, int x, int y) {
  return x >= LeftMargin + 1 && x <= s.client_width - 1 && y >= s.detail_top + 21 && y <= s.client_height - 1;
}

// At 16000 Hz, time scale 100 and view start 8000, 50 pixels right of the margin gives
// 50·16000/100 + 8000 = 16000. The result is not limited to the signal, and left of the margin it
// falls before the view.
int32_t TopBandSample(const InputState& s, int x) {
  if (s.time_scale <= 0) return s.view_start;
  const int64_t v = int64_t{x - LeftMargin} * s.sample_rate / s.time_scale + s.view_start;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t DetailBandSample(const InputState& s, int x) {
  // With step 4 and selection start 1000, 25 pixels give 1100; the 64-bit product cannot overflow
  // before the clamp.
  const int64_t v = int64_t{x - LeftMargin} * std::max(1, s.detail_step) + s.sel_start;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int TopBandColumnX(const InputState& s, int32_t sample) {
  return LeftMargin + ColumnOf(sample, s.view_start, s.sample_rate, s.time_scale);
}

int32_t ScreenSamples(const InputState& s) {
  // Without a time scale there is nothing to divide by, and no samples count as visible.
  if (s.time_scale <= 0) return 0;
  return static_cast<int32_t>(int64_t{s.client_width - LeftMargin} * s.sample_rate / s.time_scale);
}

}  // namespace voxtrel
