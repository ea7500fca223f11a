#include "workspace/input_state.h"

#include <algorithm>

#include "dsp/band_curves.h"

namespace voxtrel {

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

int32_t TopBandSample(const InputState& s, int x) {
  if (s.time_scale <= 0) return s.view_start;
  const int64_t v = int64_t{x - LeftMargin} * s.sample_rate / s.time_scale + s.view_start;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t DetailBandSample(const InputState& s, int x) {
  const int64_t v = int64_t{x - LeftMargin} * std::max(1, s.detail_step) + s.sel_start;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int TopBandColumnX(const InputState& s, int32_t sample) {
  return LeftMargin + ColumnOf(sample, s.view_start, s.sample_rate, s.time_scale);
}

int32_t ScreenSamples(const InputState& s) {
  if (s.time_scale <= 0) return 0;
  return static_cast<int32_t>(int64_t{s.client_width - LeftMargin} * s.sample_rate / s.time_scale);
}

}  // namespace voxtrel
