#pragma once
// Low-pass or high-pass filtering of a stretch of the signal in place, by an 81-tap windowed-sinc filter
// (DesignFir with shape 0.92, half length 40). Each filtered sample is computed from the samples as they
// were, those outside the valid signal counting as zeros, truncated toward zero and held to 16 bits; only
// the stretch itself is written.

#include <cstdint>
#include <span>

namespace voxtrel {

inline constexpr double kStretchFilterShape = 0.92;
inline constexpr int kStretchFilterHalfLength = 40;
// The work copy carries this many samples on each side of the stretch, for the filter to read.
inline constexpr int32_t kStretchFilterMargin = 80;

// Filters store[from, to) (clamped to 0 ... count) with cut-off `cutoff_hz` at `sample_rate`. Returns false
// (and changes nothing) when the filter cannot be designed.
bool FilterStretch(std::span<int16_t> store, int32_t count, int32_t from, int32_t to, int cutoff_hz,
                   bool highpass, int32_t sample_rate);

}  // namespace voxtrel
