/*
 * Builds the text lines for a marked range, placed by distance from the right and bottom client
 * edges. The first gives the length; the second, for shorter ranges, gives the sum of absolute
 * sample values divided by the rate. An unusable range yields an empty list.
 */
#include "workspace/range_readout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace voxtrel {
namespace {

constexpr int32_t kMinReadoutLength = 10;   // samples
constexpr int32_t kMaxIntegralSeconds = 4;  // longer ranges show no amplitude integral
constexpr int kReadoutLeftOfRight = 152;
constexpr int kLengthRowAboveBottom = 36;
constexpr int kIntegralRowAboveBottom = 18;

}  // namespace

std::vector<ReadoutLine> RangeReadout(std::span<const int16_t> signal, int32_t range_start, int32_t range_end,
                                      int32_t sample_rate, int client_width, int client_height) {
  std::vector<ReadoutLine> lines;
  const int64_t length = int64_t{range_end} - range_start;
  // A reversed range has a negative length and is refused here too.
  if (range_start < 0 || sample_rate <= 0 || length <= kMinReadoutLength) return lines;
  char text[96];
  std::snprintf(text, sizeof text, "该段长度=%.1fms", static_cast<double>(length) / sample_rate * 1000.0);
  lines.push_back({client_width - kReadoutLeftOfRight, client_height - kLengthRowAboveBottom, text});
  if (length < int64_t{kMaxIntegralSeconds} * sample_rate) {
    // Only the sum is cut at the end of the signal; the length shown above is not.
    const int64_t end = std::min<int64_t>(range_end, static_cast<int64_t>(signal.size()));
    int64_t sum = 0;
    // Widening to int lets −32,768 become 32,768.
    for (int64_t i = range_start; i < end; ++i) sum += std::abs(static_cast<int>(signal[static_cast<size_t>(i)]));
    std::snprintf(text, sizeof text, "幅度积=%.1lf(S)", static_cast<double>(sum) / sample_rate);
    lines.push_back({client_width - kReadoutLeftOfRight, client_height - kIntegralRowAboveBottom, text});
  }
  return lines;
}

}  // namespace voxtrel
