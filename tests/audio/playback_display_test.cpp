#include "audio/playback_display.h"

#include <gtest/gtest.h>

#include <vector>

namespace voxtrel {
namespace {

// A pulse train with one positive peak every `period` samples (at k · period + offset).
std::vector<int16_t> Pulses(int n, int period, int offset) {
  std::vector<int16_t> v(n, -5);
  for (int i = offset; i < n; i += period) v[i] = 1000;
  return v;
}

TEST(SegmentDisplay, WindowsStartAtTheLastPeakAndEndAtTheRangesEnd) {
  const int rate = 11025, width = 640;  // ClientWidth / 2
  const auto played = Pulses(22050, 100, 37);
  SegmentDisplay d(played, rate, width, /*amplitude_peak=*/3000, /*baseline=*/500);
  EXPECT_EQ(d.Divisor(), 210);
  EXPECT_FALSE(d.Tick(rate / 25));  // not yet more than SampleRate / 25 samples on
  const auto w = d.Tick(rate / 25 + 1);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->first, 337);  // the first largest sample in the 1/64 s before p = 442
  EXPECT_EQ(w->count, width / 2 - 20);
  EXPECT_FALSE(d.Tick(rate / 25 + 50));
  EXPECT_TRUE(d.Tick(2 * (rate / 25) + 2));
  const auto last = d.Tick(22050 - rate / 10);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->first, 22050 - width / 2);
  EXPECT_TRUE(d.Finished());
  EXPECT_FALSE(d.Tick(22049));
}

TEST(SegmentDisplay, ARangeShorterThanTheDisplayStaysInsideTheWorkBuffer) {
  for (const int n : {11, 200, 319}) {
    const std::vector<int16_t> played(n, 7);
    SegmentDisplay d(played, 11025, 640, 10, 500);
    EXPECT_EQ(d.Divisor(), 1);  // AmplitudePeak 10 gives divisor 1
    const auto w = d.Tick(0);  // the range is too short for the loop: the last window at once
    ASSERT_TRUE(w) << n;
    EXPECT_EQ(w->first, 0) << n;
    EXPECT_EQ(w->count, std::min(n, 300)) << n;
    EXPECT_LE(w->first + w->count, n);
  }
}

TEST(WholeSignalDisplay, FollowsThePositionUntilTheLastTwoThousandSamples) {
  const auto signal = Pulses(20000, 150, 11);
  WholeSignalDisplay d(signal, 11025, 1280, 450);
  EXPECT_EQ(d.Scale(), 30);
  const auto w = d.Tick(1000);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->first, 911);
  EXPECT_EQ(w->count, 1280 / 4 - 1);
  EXPECT_FALSE(d.Tick(1100));
  EXPECT_FALSE(d.Tick(18001));  // within 2000 samples of the end
}

TEST(PeakTriggerIndex, KeepsThePreviousIndexWithoutAPositiveSample) {
  const std::vector<int16_t> v = {-3, -1, 0, -8, 4, 9, 9, 2};
  EXPECT_EQ(PeakTriggerIndex(v, 0, 4, 17), 17);
  EXPECT_EQ(PeakTriggerIndex(v, -10, 8, 17), 5);
  EXPECT_EQ(PeakTriggerIndex(v, 6, 100, 0), 6);
}

}  // namespace
}  // namespace voxtrel
