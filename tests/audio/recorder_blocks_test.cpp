#include "audio/recorder_blocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace voxtrel {
namespace {

TEST(RecordingGain, TruncatesAndSaturatesAtTheSixteenBitLimits) {
  struct Case {
    int16_t x;
    float gain;
    int16_t expected;
  };
  for (const Case& c : {Case{100, 2.0f, 200}, Case{3, 1.5f, 4}, Case{-3, 1.5f, -4}, Case{20000, 2.0f, 32767},
                        Case{-20000, 2.0f, -32768}, Case{-32768, 1.0f, -32768}, Case{1000, 0.0f, 0}}) {
    EXPECT_EQ(ApplyRecordingGain(c.x, c.gain), c.expected) << c.x << " x " << c.gain;
  }
}

TEST(ConditionRecordedBlock, RemovesEachHalfsOffsetAndMeasuresEachHalf) {
  // First half: +-100 around an offset of 50; second half: +-130 around -20 (gain 1).
  std::vector<int16_t> block(2200);
  for (size_t i = 0; i < block.size(); ++i) {
    const int sign = i % 2 ? -1 : 1;
    block[i] = static_cast<int16_t>(i < 1100 ? 50 + sign * 100 : -20 + sign * 130);
  }
  const BlockLoudness l = ConditionRecordedBlock(block, 1.0f);
  EXPECT_EQ(l.a1, 100);
  EXPECT_EQ(l.a2, 130);
  EXPECT_EQ(block[0], 100);
  EXPECT_EQ(block[1], -100);
  EXPECT_EQ(block[1100], 130);
  EXPECT_EQ(block[2199], -130);
  // One half above the threshold makes the block loud.
  EXPECT_TRUE(l.LouderThan(120));
  EXPECT_FALSE(l.LouderThan(130));
}

TEST(ConditionRecordedBlock, OffsetRemovalSaturatesInsteadOfWrapping) {
  // The first half's mean is -10923; subtracting it from 32767 would pass the 16-bit limit.
  std::vector<int16_t> block = {32767, -32768, -32768, 0, 0, 0};
  ConditionRecordedBlock(block, 1.0f);
  EXPECT_EQ(block[0], 32767);
  EXPECT_EQ(block[1], -32768 + 10923);
}

}  // namespace
}  // namespace voxtrel
