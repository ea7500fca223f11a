/*
 * Converts a start given in whole seconds to a sample index, holding it at least
 * kStartChoiceTailSeconds before the last whole second, or at 0 when the signal is too short.
 */
#include "sound/start_choice.h"

#include <algorithm>
#include <limits>

namespace voxtrel {

int64_t StartChoiceMaxSeconds(int64_t total_samples, int32_t sample_rate) {
  if (sample_rate <= 0 || total_samples <= 0) return 0;
  return total_samples / sample_rate;
}

int32_t ChooseStartSample(int64_t total_samples, int32_t sample_rate, uint64_t chosen_seconds) {
  const int64_t limit = std::max<int64_t>(0, StartChoiceMaxSeconds(total_samples, sample_rate) -
                                                 kStartChoiceTailSeconds);
  // Compared as unsigned, so a huge entry becomes the limit instead of a negative number.
  const int64_t t = chosen_seconds >= static_cast<uint64_t>(limit) ? limit : static_cast<int64_t>(chosen_seconds);
  const int64_t start = t * std::max(sample_rate, 0);
  return static_cast<int32_t>(std::min<int64_t>(start, std::numeric_limits<int32_t>::max()));
}

}  // namespace voxtrel
