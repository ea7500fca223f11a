#include "audio/gain_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "audio/threshold_file.h"

namespace voxtrel {
namespace {

std::vector<int32_t> Levels(int32_t level, int count = 21) {
  std::vector<int32_t> v(count, level);
  v[0] = 99999;  // the first block is not part of the mean
  return v;
}

TEST(EvaluateGainTest, MeanDecidesTheOutcome) {
  using O = GainTestResult::Outcome;
  struct Case {
    int32_t level;
    O outcome;
    float gain;
    int16_t threshold;
  };
  // s = sqrt(mean / 60) in real numbers: a quiet input (2 … 59) gets more gain, not a refusal.
  for (const Case& c : {Case{240, O::kOk, 1.0f, 240}, Case{60, O::kOk, 2.0f, 120}, Case{400, O::kOk, 0.7746f, 309},
                        Case{40, O::kOk, 2.4495f, 97}, Case{59, O::kOk, 2.0168f, 118}, Case{2, O::kOk, 10.9545f, 21},
                        Case{1, O::kTooLow, 0, 0}, Case{401, O::kTooHigh, 0, 0}}) {
    const GainTestResult r = EvaluateGainTest(Levels(c.level), 11025);
    EXPECT_EQ(r.mean, c.level);
    ASSERT_EQ(r.outcome, c.outcome) << c.level;
    if (c.outcome == O::kOk) {
      EXPECT_NEAR(r.levels.gain, c.gain, 1e-4) << c.level;
      EXPECT_EQ(r.levels.threshold, c.threshold) << c.level;
    }
  }
}

TEST(EvaluateGainTest, UsesTheBlocksOfFourSecondsAtTheRate) {
  // At 8000 Hz K = 4 * 8000 / 2200 - 1 = 13: levels[14] and later are not part of the mean.
  std::vector<int32_t> v = Levels(240, 16);
  v[14] = v[15] = 100000;
  EXPECT_EQ(EvaluateGainTest(v, 8000).mean, 240);
  EXPECT_FALSE(GainTestComplete(14, 8000));
  EXPECT_TRUE(GainTestComplete(15, 8000));
  // Too few levels (a test cut short) is never taken for a result.
  EXPECT_EQ(EvaluateGainTest(Levels(240, 10), 11025).outcome, GainTestResult::Outcome::kTooLow);
}

TEST(GainTestSummary, FormatsGainAndThreshold) { EXPECT_EQ(GainTestSummary({1.0f, 240}), "Gain, Thr=1.00, 240"); }

TEST(ThresholdFile, RoundTripsAndRefusesShortFiles) {
  const auto dir = std::filesystem::temp_directory_path() / ("voxtrel_thr_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto path = (dir / "Thrsh.dat").string();
  ASSERT_TRUE(WriteThresholdFile(path, {1.25f, -300}));
  EXPECT_EQ(std::filesystem::file_size(path), 6u);
  const auto back = ReadThresholdFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gain, 1.25f);
  EXPECT_EQ(back->threshold, -300);

  std::ofstream(path, std::ios::binary | std::ios::trunc).write("\x00\x00\x80", 3);
  EXPECT_FALSE(ReadThresholdFile(path));
  EXPECT_FALSE(ReadThresholdFile((dir / "missing.dat").string()));
  EXPECT_FALSE(WriteThresholdFile((dir / "no_such_dir" / "Thrsh.dat").string(), {}));
  std::filesystem::remove_all(dir);
}

// A gain that is not a number would make every recording noise or silence (and "RecGain":nan in a dump):
// such a file counts as absent.
TEST(ThresholdFile, AGainThatIsNotAFiniteNumberIsRefused) {
  const auto dir = std::filesystem::temp_directory_path() / ("voxtrel_thr_nan_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto path = (dir / "Thrsh.dat").string();
  for (const uint32_t bits : {0x7FC00000u, 0xFFC00001u, 0x7F800000u, 0xFF800000u}) {
    SCOPED_TRACE(bits);
    const char b[6] = {char(bits), char(bits >> 8), char(bits >> 16), char(bits >> 24), 120, 0};
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(b, 6);
    EXPECT_FALSE(ReadThresholdFile(path));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace voxtrel
