/*
 * Conditions a recorded block in place in two passes: the first applies the gain and sums each
 * half, the second subtracts each half's mean and gathers its loudness.
 */
#include "audio/recorder_blocks.h"

#include <cmath>
#include <cstdlib>

namespace voxtrel {
namespace {

int16_t Saturate(int32_t v) {
  if (v > INT16_MAX) return INT16_MAX;
  if (v < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(v);
}

}  // namespace

int16_t ApplyRecordingGain(int16_t x, float gain) {
  const double v = std::trunc(static_cast<double>(x) * gain);
  if (v >= INT16_MAX) return INT16_MAX;
  if (v <= INT16_MIN) return INT16_MIN;
  // NaN fails both comparisons above, and casting it to an integer would be undefined.
  if (std::isnan(v)) return 0;  // a damaged Thrsh.dat can hold any bit pattern
  return static_cast<int16_t>(v);
}

BlockLoudness ConditionRecordedBlock(std::span<int16_t> block, float gain) {
  const size_t n = block.size();
  const size_t h = n / 2;
  if (h == 0) return {};
  int32_t sum1 = 0, sum2 = 0;
  for (size_t i = 0; i < n; ++i) {
    block[i] = ApplyRecordingGain(block[i], gain);
    (i < h ? sum1 : sum2) += block[i];
  }
  // The signed cast matters: dividing by a size_t would turn a negative sum into a huge unsigned
  // number.
  const int32_t m1 = sum1 / static_cast<int32_t>(h);
  const int32_t m2 = sum2 / static_cast<int32_t>(h);
  int32_t abs1 = 0, abs2 = 0;
  // With gain 1, the block 10, 20, −4, −8 has means 15 and −6, becomes −5, 5, 2, −2 and measures
  // a1 = 5, a2 = 2.
  for (size_t i = 0; i < n; ++i) {
    const bool first = i < h;
    block[i] = Saturate(block[i] - (first ? m1 : m2));
    (first ? abs1 : abs2) += std::abs(static_cast<int32_t>(block[i]));
  }
  return {abs1 / static_cast<int32_t>(h), abs2 / static_cast<int32_t>(h)};
}

}  // namespace voxtrel
