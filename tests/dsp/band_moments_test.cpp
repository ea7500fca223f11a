#include "dsp/band_moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/fft.h"
#include "test_signals.h"

namespace voxtrel {
namespace {

class BandMomentsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitSpectralTables(); }
  AnalysisWindow window_{};
};

std::vector<int16_t> Noise(int count, double scale) {
  const auto x = testing::WhiteNoise(count, 3);
  std::vector<int16_t> s(count);
  for (int i = 0; i < count; ++i) s[i] = static_cast<int16_t>(std::lround(x[i] * scale));
  return s;
}

TEST_F(BandMomentsTest, BandsAboveHalfTheRateStayEmpty) {
  // At 8000 Hz the band up to 4228 Hz takes bins 235 … 270 (only those below 256 carry power) and the
  // bands above it only bins from 256 up.
  const auto s = Noise(2000, 3000);
  const BandMoments m = BandSpectrumMoments(8000, s, 500, window_);
  EXPECT_EQ(m.bands[0], 0.0);
  EXPECT_EQ(m.bands[1], 0.0);
  for (int b = 2; b <= 18; ++b) EXPECT_GT(m.bands[b], 0.0) << b;
  for (int b = 19; b <= 24; ++b) EXPECT_EQ(m.bands[b], 0.0) << b;
  // Noise is flat after pre-emphasis only roughly; band 18 is diluted by its 15 empty bins.
  EXPECT_LT(m.bands[18], m.bands[17]);
  // The Hamming window of 10 ms replaces the caller's window.
  EXPECT_NEAR(window_[0], 0.08, 1e-12);
  EXPECT_EQ(window_[80], 0.0);
}

TEST_F(BandMomentsTest, CentroidFollowsTheEnergy) {
  // At 22050 Hz band 2 takes bins 2 … 4 (86 … 172 Hz); at 16000 Hz 3 kHz falls in band 16 (2732 … 3163 Hz).
  struct Case {
    int rate;
    double hz;
    int band;
  } cases[] = {{22050, 3 * 22050.0 / 512, 2}, {16000, 3000.0, 16}, {16000, 6000.0, 21}};
  for (const auto& c : cases) {
    const auto s = testing::Sine(3000, c.hz, c.rate, 8000);
    const BandMoments m = BandSpectrumMoments(c.rate, s, 1000, window_);
    EXPECT_NEAR(m.centroid, c.band, 0.6) << c.hz;
    EXPECT_LT(m.spread, 1.5) << c.hz;
    EXPECT_GT(m.level, 0.0) << c.hz;
  }
}

TEST_F(BandMomentsTest, SilenceGivesFloorsWithoutNan) {
  const std::vector<int16_t> silence(2000, 0);
  const BandMoments m = BandSpectrumMoments(16000, silence, 100, window_);
  EXPECT_EQ(m.centroid, 0.0);
  EXPECT_EQ(m.spread, 0.0);
  EXPECT_TRUE(std::isfinite(m.level));
  // The floor lies below the level of the quietest frame that has any power at all.
  const auto whisper = testing::Sine(2000, 3000, 16000, 20);
  const BandMoments w = BandSpectrumMoments(16000, whisper, 100, window_);
  EXPECT_GT(w.level, m.level);
  EXPECT_GT(w.centroid, 0.0);
}

}  // namespace
}  // namespace voxtrel
