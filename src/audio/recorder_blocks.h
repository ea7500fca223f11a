#pragma once
// The processing of one recorded block, done before the block is judged or stored:
//   1. gain: every sample x becomes trunc(x · gain), held to the 16-bit range (a loud input clips at
//      ±32767/−32768 rather than wrapping round to the opposite sign);
//   2. half-block offset removal: with h = n / 2, the mean of the first h samples (integer, truncated) is
//      subtracted from each of them, and the sum of the remaining n − h samples divided by h from each of
//      those (again held to 16 bits);
//   3. loudness: a1 and a2, the mean absolute value of each half (Σ|x| / h, integer).
// A block is loud when a1 or a2 exceeds the start threshold.

#include <cstdint>
#include <span>

namespace voxtrel {

struct BlockLoudness {
  int32_t a1 = 0;
  int32_t a2 = 0;
  bool LouderThan(int32_t threshold) const { return a1 > threshold || a2 > threshold; }
};

int16_t ApplyRecordingGain(int16_t x, float gain);

// Gain, offset removal and loudness of one block, in place. A block of fewer than two samples is left as it
// is and measures 0.
BlockLoudness ConditionRecordedBlock(std::span<int16_t> block, float gain);

}  // namespace voxtrel
