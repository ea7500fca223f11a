#include "dsp/cepstrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dsp/fft.h"
#include "spectral_fixture.h"
#include "test_signals.h"

namespace voxtrel {
namespace {

using CepstrumTest = testing::SpectralFixture<kCepstrumLength>;

int PeakIndex(const std::array<double, kCepstrumLength>& v, int from, int to) {
  return static_cast<int>(std::max_element(v.begin() + from, v.begin() + to) - v.begin());
}

// A peak above 1500 must not zero the gain (1500 / peak is a floating-point division).
constexpr int kLoudPeak = 3000;

TEST_F(CepstrumTest, PeaksAtThePitchPeriodAndIsSymmetric) {
  struct Case {
    int rate;
    double period;   // samples at the rate
    int quefrency;   // where the peak shows: above 22050 Hz the frame takes every second sample
  } cases[] = {{11025, 80, 80}, {16000, 100, 100}, {22050, 160, 160}, {44100, 320, 160}};
  for (const auto& c : cases) {
    const auto s = testing::Vowel(6000, c.rate, c.period, {{700, 90}, {1200, 110}}, 14000);
    const int n = std::min(c.rate / 30, 512);
    CepstralSpectrum(Context(c.rate, n), s, out_, n, 1500, kCepstrumMode, kLoudPeak);
    EXPECT_NEAR(PeakIndex(out_, 25, 256), c.quefrency, 1) << c.rate;
    for (int q = 1; q < 256; ++q) ASSERT_EQ(out_[q], out_[511 - q]) << q;
    EXPECT_EQ(out_[0], 0.5 * out_[511]);
  }
}

TEST_F(CepstrumTest, HomomorphicSpectrumFollowsTheEnvelope) {
  const int rate = 11025;
  const auto s = testing::Vowel(6000, rate, 90, {{1000, 100}}, 14000);
  CepstralSpectrum(Context(rate, 275), s, out_, 275, 1500, kHomomorphicMode, kLoudPeak);
  const int peak = PeakIndex(out_, 5, 256);
  EXPECT_NEAR(peak * rate / 512.0, 1000.0, 150.0);
  EXPECT_GT(out_[peak], out_[220] + 10);
  // The envelope is smooth: no harmonic ripple of the 122 Hz pitch (one harmonic every 5.7 bins).
  int turns = 0;
  for (int k = 2; k < 256; ++k) turns += (out_[k] - out_[k - 1]) * (out_[k - 1] - out_[k - 2]) < 0;
  EXPECT_LE(turns, 16);
}

TEST_F(CepstrumTest, SilenceAndZeroPeakGiveZerosWithoutNan) {
  const std::vector<int16_t> silence(3000, 0);
  const auto loud = testing::Vowel(3000, 11025, 90, {{1000, 100}}, 14000);
  for (int mode : {kCepstrumMode, kHomomorphicMode}) {
    for (int peak : {0, 1}) {
      out_.fill(-1.0);
      CepstralSpectrum(Context(11025, 367), silence, out_, 367, 1000, mode, peak);
      const int n = mode == kCepstrumMode ? kCepstrumLength : kSpectrumBins;
      EXPECT_TRUE(std::all_of(out_.begin(), out_.begin() + n, [](double v) { return v == 0.0; })) << mode;
    }
    CepstralSpectrum(Context(11025, 367), loud, out_, 367, 1000, mode, 0);
    for (double v : out_) ASSERT_TRUE(std::isfinite(v));
    // A loud frame in a view whose peak is 1 saturates but stays finite.
    CepstralSpectrum(Context(11025, 367), loud, out_, 367, 2900, mode, 1);  // reads past the end too
    for (double v : out_) ASSERT_TRUE(std::isfinite(v));
  }
}

}  // namespace
}  // namespace voxtrel
