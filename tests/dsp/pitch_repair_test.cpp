/*
 * Feeds short hand-written period tracks to CorrectOctaves, ScalePeriods and SmoothPeriods and
 * compares the edited tracks with expected values. A track holds one period per frame, 0 meaning
 * unvoiced and U meaning voiced with no period settled yet. The octave tests go through Repair,
 * which builds the level and work arrays from the track; the scaling and smoothing tests call
 * their function directly on a vector changed in place.
 */
#include "dsp/pitch_repair.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace voxtrel {
namespace {

constexpr float U = kUndecidedPeriod;

// Runs CorrectOctaves over a track whose voiced frames are the nonzero ones.
std::vector<float> Repair(std::vector<float> v, int min_period, int max_period) {
  const int n = static_cast<int>(v.size());
  // One level more than there are frames; the extra one stays 0, so the track is followed by an
  // unvoiced frame.
  std::vector<int16_t> level(v.size() + 1, 0);
  for (size_t i = 0; i < v.size(); ++i) level[i] = v[i] != 0.0f ? 100 : 0;
  // The padding comes after n and the levels are taken, so the two added zeros do not count as
  // frames; step is then sized to the padded length.
  v.resize(v.size() + 2, 0.0f);
  std::vector<float> step(v.size(), 0.0f);
  EXPECT_EQ(CorrectOctaves(v, n, level, min_period, max_period, step), 0);
  // Drops the padding again, so callers compare exactly the frames they passed in.
  v.resize(static_cast<size_t>(n));
  return v;
}

TEST(CorrectOctaves, RangeAndNeighbourFill) {
  struct Case {
    const char* what;
    std::vector<float> in;
    std::vector<float> out;
  };
  const Case cases[] = {
      {"bounds are inside the range",
       {0, 50, 50, 50, 50, 0, 0, 200, 200, 200, 200, 0, 0},
       {0, 50, 50, 50, 50, 0, 0, 200, 200, 200, 200, 0, 0}},
      {"just outside the range: undecided, and unvoiced beside unvoiced",
       {0, 49.9f, 49.9f, 49.9f, 49.9f, 0, 0, 200.1f, 200.1f, 200.1f, 200.1f, 0, 0},
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"between two periods", {0, 100, 100, 100, U, 100, 100, 100, 0, 0}, {0, 100, 100, 100, 100, 100, 100, 100, 0, 0}},
      {"between unvoiced and a period", {0, U, 100, 100, 100, 100, 0, 0}, {0, 100, 100, 100, 100, 100, 0, 0}},
      {"between two unvoiced frames", {0, 100, 100, 100, 100, 0, U, 0, 0, 0}, {0, 100, 100, 100, 100, 0, 0, 0, 0, 0}},
      {"neighbours at MinPeriod: waits, then filled from neighbours above 10",
       {0, 50, 50, 50, 50, U, 50, 50, 50, 50, 0, 0},
       {0, 50, 50, 50, 50, 50, 50, 50, 50, 50, 0, 0}},
      {"an octave jump after the reference is halved",
       {0, 100, 100, 100, 100, 100, 100, 200, 100, 100, 100, 100, 100, 0, 0},
       {0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0, 0}},
  };
  for (const Case& c : cases) {
    // Pointwise also fails on a length mismatch, and the case text tells which row of the table
    // broke.
    EXPECT_THAT(Repair(c.in, 50, 200), ::testing::Pointwise(::testing::FloatNear(0.01f), c.out)) << c.what;
  }
}

TEST(CorrectOctaves, OctaveErrorBeforeTheLongestSegmentIsHalved) {
  // 204 and the 103 after it are jumps; 103 ... 107 is the reference and 204 is halved to 102.
  const std::vector<float> out = Repair({0, 100, 101, 102, 204, 103, 104, 105, 106, 107, 0, 0}, 20, 300);
  // Frames 1 to 9 are the voiced ones. The bounds admit 100 to 107 and the halved 102, but neither
  // an unrepaired 204 nor a true 102 wrongly halved to 51.
  for (int k = 1; k <= 9; ++k) {
    EXPECT_GT(out[k], 99.0f) << k;
    EXPECT_LT(out[k], 108.0f) << k;
  }
}

TEST(CorrectOctaves, RunWithoutFourConsistentFramesStaysUndecided) {
  // Both 100 and 200 lie inside 50 to 250, so the range check cannot be what rejects them; the
  // octave jump at each step is.
  const std::vector<float> out = Repair({0, 100, 200, 100, 200, 100, 200, 0, 0}, 50, 250);
  EXPECT_THAT(out, ::testing::ElementsAre(0, U, U, U, U, U, U, 0, 0));
}

TEST(ScalePeriods, UndecidedFramesEndUnvoicedNotAsDSamples) {
  std::vector<float> v = {0, U, 50.5f, 1.5f, 0.5f, 70};
  ScalePeriods(v, 6, 2);
  // With factor 2, 50.5 becomes 101 and 1.5 becomes 3, while 0.5 gives 0 instead of 1, and U gives
  // 0 like an unvoiced frame.
  EXPECT_THAT(v, ::testing::ElementsAre(0, 0, 101, 3, 0, 140));
}

TEST(SmoothPeriods, SplitsOneFrameStepsAndAveragesFivePoints) {
  // Step 1 turns 100, 130, 130 into 100, 115, 130; the run end is then extrapolated.
  std::vector<float> step = {0, 100, 130, 130, 0};
  SmoothPeriods(step, 5);
  EXPECT_THAT(step, ::testing::Pointwise(::testing::FloatNear(1e-4f), std::vector<float>{0, 100, 115, 122.5f, 0}));

  // A single spike is left to the five-point average.
  std::vector<float> spike = {0, 100, 100, 100, 130, 100, 100, 100, 0};
  SmoothPeriods(spike, 9);
  // Frame 1 keeps its 100, while frames 2 to 7 all move: the spike drops from 130 to about 114.9
  // and raises its neighbours.
  EXPECT_THAT(spike, ::testing::Pointwise(::testing::FloatNear(1e-3f),
                                          std::vector<float>{0, 100, 106, 108.5f, 114.9167f, 108.9028f, 104.7639f,
                                                             102.6944f, 0}));
}

}  // namespace
}  // namespace voxtrel
