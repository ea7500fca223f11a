#include "audio/strip_chart.h"

#include <gtest/gtest.h>

#include <vector>

namespace voxtrel {
namespace {

TEST(StripChart, DrawsOneClampedColumnPerTenMillisecondsAndWraps) {
  // 8000 Hz: 80 samples a column; client width 120 gives sweeps of 100 columns.
  StripChart chart(8000, 120);
  std::vector<int16_t> samples(80 * 250);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 2 ? -30000 : 3000);
  std::vector<StripChartEvent> events;
  for (size_t at = 0; at < samples.size(); at += 2200) {  // in blocks, as the recorder delivers them
    const size_t n = std::min<size_t>(2200, samples.size() - at);
    for (const auto& e : chart.Feed(std::span<const int16_t>(samples).subspan(at, n))) events.push_back(e);
  }
  int columns = 0, clears = 0;
  for (const auto& e : events) {
    if (e.kind == StripChartEvent::Kind::kClearFrame) {
      ++clears;
      continue;
    }
    if (columns == 0) {
      EXPECT_EQ(e.x, 20);
      EXPECT_EQ(e.y_from, 270);  // 335 - 100 is clamped to the frame
      EXPECT_EQ(e.y_to, 345);    // 335 + 3000 / 300
    }
    if (columns == 100) {
      EXPECT_EQ(e.x, 20);
    }
    if (columns == 149) {
      EXPECT_EQ(e.x, 69);
    }
    ++columns;
  }
  EXPECT_EQ(columns, 250);
  EXPECT_EQ(clears, 2);  // at the starts of the second and third sweeps
}

}  // namespace
}  // namespace voxtrel
