/*
 * Filters part of a sample buffer by copying it with its surroundings into a work buffer,
 * filtering there and copying the middle back. The store is written last, so a failed design
 * leaves it as it was.
 */
#include "sound/stretch_filter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "dsp/fir_filter.h"

namespace voxtrel {

bool FilterStretch(std::span<int16_t> store, int32_t count, int32_t from, int32_t to, int cutoff_hz,
                   bool highpass, int32_t sample_rate) {
  count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(store.size()));
  from = std::clamp(from, 0, count);
  to = std::clamp(to, from, count);
  // Designed before the empty-stretch test, so bad filter settings give false even when there is
  // nothing to filter.
  std::array<double, 2 * kStretchFilterHalfLength + 1> taps{};
  if (!DesignFir(cutoff_hz, kStretchFilterShape, kStretchFilterHalfLength, highpass, sample_rate, taps))
    return false;
  const int32_t length = to - from;
  if (length == 0) return true;
  std::vector<int16_t> work(static_cast<size_t>(length + 2 * kStretchFilterMargin), 0);
  for (int32_t k = 0; k < static_cast<int32_t>(work.size()); ++k) {
    // With from = 30, k = 0 maps to sample -50 and stays zero; k = 80 maps to sample 30.
    const int64_t src = int64_t{from} - kStretchFilterMargin + k;
    if (src >= 0 && src < count) work[k] = store[src];
  }
  FirFilterSamples(taps, length, kStretchFilterMargin, work);
  std::copy_n(work.begin() + kStretchFilterMargin, length, store.begin() + from);
  return true;
}

}  // namespace voxtrel
