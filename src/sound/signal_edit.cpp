/*
 * Edits 16-bit signals in place, inside stores whose size never changes. For removal and insertion
 * the signal is the first `count` samples of the store, and the caller must carry the returned
 * count into the next call. Counts and positions out of range are clamped, not refused.
 */
#include "sound/signal_edit.h"

#include <algorithm>
#include <limits>

namespace voxtrel {

namespace {
constexpr int16_t kHalfRange = std::numeric_limits<int16_t>::max() / 2;  // 16,383: doubles without overflow

int32_t Clamp(int64_t v, int32_t lo, int32_t hi) { return static_cast<int32_t>(std::clamp<int64_t>(v, lo, hi)); }
}  // namespace

int32_t RemoveSamples(std::span<int16_t> store, int32_t count, int32_t from, int32_t to) {
  const int32_t size = static_cast<int32_t>(store.size());
  count = Clamp(count, 0, size);
  from = Clamp(from, 0, count);
  to = Clamp(to, from, count);
  const auto first = store.begin();
  // A forward copy suits this overlap because the data moves down. With count 10, from 2 and to 5,
  // samples 5–9 land on 2–6, the new count is 7, and 7–9 are zeroed.
  std::copy(first + to, first + count, first + from);
  const int32_t new_count = count - (to - from);
  std::fill(first + new_count, first + count, 0);
  return new_count;
}

InsertResult InsertSamples(std::span<int16_t> store, int32_t count, int32_t pos, std::span<const int16_t> clip) {
  const int32_t size = static_cast<int32_t>(store.size());
  count = Clamp(count, 0, size);
  pos = Clamp(pos, 0, count);
  InsertResult r;
  r.inserted = Clamp(static_cast<int64_t>(clip.size()), 0, size - pos);
  r.count = Clamp(int64_t{count} + r.inserted, 0, size);
  // Of the samples behind pos, those that land past the end of the store are handed back.
  const int32_t kept_behind = r.count - pos - r.inserted;
  const auto first = store.begin();
  // Saved before the shift overwrites them. In a store of 10 with count 8, four samples inserted
  // at 3 leave room for 3 behind: samples 6–7 are handed back and 3–5 move to 7–9, copied backward
  // because the ranges may overlap.
  r.pushed_out.assign(first + pos + kept_behind, first + count);
  std::copy_backward(first + pos, first + pos + kept_behind, first + r.count);
  std::copy_n(clip.begin(), r.inserted, first + pos);
  return r;
}

bool DoubleSamples(std::span<int16_t> samples) {
  bool clipped = false;
  for (int16_t& x : samples) {
    if (x > kHalfRange) {
      x = std::numeric_limits<int16_t>::max();
      clipped = true;
    } else if (x < -kHalfRange) {
      x = std::numeric_limits<int16_t>::min();
      clipped = true;
    } else {
      x = static_cast<int16_t>(2 * x);
    }
  }
  return clipped;
}

void HalveSamples(std::span<int16_t> samples) {
  // Division truncates toward zero, so −3 becomes −1; a right shift would give −2.
  for (int16_t& x : samples) x = static_cast<int16_t>(x / 2);
}

void SwapSamples(std::span<int16_t> a, std::span<int16_t> b, int32_t count) {
  // The shortest of the three lengths wins, and a negative count swaps nothing.
  const size_t n = std::min({a.size(), b.size(), static_cast<size_t>(std::max(count, 0))});
  std::swap_ranges(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
}

}  // namespace voxtrel
