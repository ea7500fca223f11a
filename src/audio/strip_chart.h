#pragma once
// The strip chart shown while recording: one column per 10 ms of the take (SampleRate / 100 samples), the
// column of sample k at x = 20 + (k / (SampleRate / 100)) mod (ClientWidth − 20), so the chart wraps round.
// When a column is complete a vertical line joins y = 335 + min / 300 (at least 270) and
// y = 335 + max / 300 (at most 399), min and max being the column's extremes. When a later sweep begins
// the frame is cleared first.
// The chart only computes; the caller draws the frame (white (20, 270)–(ClientWidth, 400), green zero line
// at y = 335) and the events in order.

#include <cstdint>
#include <span>
#include <vector>

namespace voxtrel {

inline constexpr int kStripChartLeft = 20;
inline constexpr int kStripChartTop = 270;
inline constexpr int kStripChartBottom = 400;  // exclusive
inline constexpr int kStripChartZeroY = 335;

struct StripChartEvent {
  enum class Kind { kClearFrame, kColumn };
  Kind kind = Kind::kColumn;
  int x = 0;
  int y_from = 0;  // y of the column's minimum
  int y_to = 0;    // y of the column's maximum
};

class StripChart {
 public:
  StripChart(int sample_rate, int client_width);

  // The next samples of the take (channel 1), in order.
  std::vector<StripChartEvent> Feed(std::span<const int16_t> samples);

 private:
  int column_samples_;
  int sweep_columns_;
  int64_t column_ = 0;    // column of the next sample, counted from the start of the take
  int in_column_ = 0;     // samples of that column seen so far
  int16_t min_ = 0, max_ = 0;
};

}  // namespace voxtrel
