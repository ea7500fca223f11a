#pragma once
// Where a mono file longer than the sample store starts loading. The user is shown the file's length T in
// whole seconds and enters a second t; a start closer than 3 s to the end is moved back to T - 3 so that at
// least three seconds are loaded.

#include <cstdint>

namespace voxtrel {

inline constexpr int32_t kStartChoiceTailSeconds = 3;

// T = total_samples / sample_rate, whole seconds (0 for a rate that is not positive).
int64_t StartChoiceMaxSeconds(int64_t total_samples, int32_t sample_rate);

// The start sample for the chosen second: min(t, T - 3) * sample_rate, never negative.
int32_t ChooseStartSample(int64_t total_samples, int32_t sample_rate, uint64_t chosen_seconds);

}  // namespace voxtrel
