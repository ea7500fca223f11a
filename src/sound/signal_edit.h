#pragma once
// Editing a signal store in place: removing and inserting stretches, doubling and halving the amplitude,
// exchanging two channels. A store is the array the signal lives in (its size is the capacity) and the
// count of valid samples at its front; every sample behind the count is kept at zero.
//
// Nothing here writes outside the store: an insertion that does not fit keeps the first `capacity` samples
// of the result and hands back what it pushed out, so that undoing it loses nothing.

#include <cstdint>
#include <span>
#include <vector>

namespace voxtrel {

// Removes store[from, to) (clamped to the valid samples); the samples behind it move down and the freed tail
// is zeroed. Returns the new count.
int32_t RemoveSamples(std::span<int16_t> store, int32_t count, int32_t from, int32_t to);

struct InsertResult {
  int32_t count = 0;                // valid samples after the insertion, at most store.size()
  int32_t inserted = 0;             // samples of the clip that fit, at pos
  std::vector<int16_t> pushed_out;  // the former samples that no longer fit, in order
};

// Inserts `clip` at `pos` (clamped to 0 ... count): the result is the first store.size() samples of
// store[0, pos) + clip + store[pos, count).
InsertResult InsertSamples(std::span<int16_t> store, int32_t count, int32_t pos, std::span<const int16_t> clip);

// Amplitude ×2: a sample beyond ±16,383 goes to the 16-bit limit of its sign. Returns true when any did.
bool DoubleSamples(std::span<int16_t> samples);
// Amplitude ÷2, truncated toward zero (−3 gives −1).
void HalveSamples(std::span<int16_t> samples);

// Exchanges a[i] and b[i] for i < count (both must hold count samples).
void SwapSamples(std::span<int16_t> a, std::span<int16_t> b, int32_t count);

}  // namespace voxtrel
