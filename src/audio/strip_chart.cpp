/*
 * Reduces a stream of samples to drawing events, one line per completed column plus a clear when a
 * later sweep begins. Column position and running extremes persist between Feed calls, so blocks
 * need not end on a column boundary.
 */
#include "audio/strip_chart.h"

#include <algorithm>

namespace voxtrel {
namespace {
constexpr int kFirstClearColumn = 81;  // the first sweep starts on a frame that is already clear
}

// Both lengths are held to at least 1 because Feed divides by them.
StripChart::StripChart(int sample_rate, int client_width)
    : column_samples_(std::max(1, sample_rate / 100)), sweep_columns_(std::max(1, client_width - kStripChartLeft)) {}

std::vector<StripChartEvent> StripChart::Feed(std::span<const int16_t> samples) {
  std::vector<StripChartEvent> events;
  events.reserve(samples.size() / column_samples_ + 2);
  for (const int16_t x : samples) {
    if (in_column_ == 0) {
      // The clear goes out with the column's first sample, ahead of its line. At width 800 a sweep
      // has 780 columns, so column 780 clears and draws at x = 20.
      if (column_ >= kFirstClearColumn && column_ % sweep_columns_ == 0)
        events.push_back({StripChartEvent::Kind::kClearFrame, 0, 0, 0});
      min_ = max_ = x;
    } else {
      min_ = std::min(min_, x);
      max_ = std::max(max_, x);
    }
    if (++in_column_ == column_samples_) {
      const int xcol = kStripChartLeft + static_cast<int>(column_ % sweep_columns_);
      // A minimum of −32768 gives 335 − 109 = 226, held to 270.
      events.push_back({StripChartEvent::Kind::kColumn, xcol, std::max(kStripChartTop, kStripChartZeroY + min_ / 300),
                        std::min(kStripChartBottom - 1, kStripChartZeroY + max_ / 300)});
      in_column_ = 0;
      ++column_;
    }
  }
  return events;
}

}  // namespace voxtrel
