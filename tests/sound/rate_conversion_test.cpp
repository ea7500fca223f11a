#include "sound/rate_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "../dsp/test_signals.h"

namespace voxtrel {
namespace {

using testing::kPi;
using testing::Sine;

// Amplitude and phase of the component at `hz` by least squares over the middle of the signal (the ends,
// where the filter runs into silence, are left out).
struct Fit {
  double amplitude = 0;
  double sin_part = 0, cos_part = 0;
  int first = 0, last = 0;
};
Fit FitTone(const std::vector<int16_t>& s, double hz, int rate) {
  Fit f;
  f.first = static_cast<int>(s.size() / 10);
  f.last = static_cast<int>(s.size() - s.size() / 10);
  std::complex<double> acc = 0;
  for (int n = f.first; n < f.last; ++n) acc += double(s[n]) * std::polar(1.0, -2 * kPi * hz * n / rate);
  acc *= 2.0 / (f.last - f.first);
  f.amplitude = std::abs(acc);
  f.sin_part = -acc.imag();
  f.cos_part = acc.real();
  return f;
}

double LevelDb(const std::vector<int16_t>& s, double hz, int rate, double reference) {
  return 20 * std::log10(FitTone(s, hz, rate).amplitude / reference);
}

TEST(RateConversion, LengthIsOneLessThanTruncatedCountTimesRatio) {
  EXPECT_EQ(ConvertedSampleCount(40000, 44100, 11025), 9999);  // q = 0.25, N = 10,000
  EXPECT_EQ(ConvertSampleRate(std::vector<int16_t>(40000, 5), 44100, 11025).size(), 9999u);
  EXPECT_EQ(ConvertedSampleCount(44100, 44100, 16000), 15999);
  EXPECT_EQ(ConvertedSampleCount(1, 44100, 16000), 0);
  EXPECT_TRUE(ConvertSampleRate(std::vector<int16_t>(1, 5), 44100, 16000).empty());
}

TEST(RateConversion, AntiAliasCutOffLiesBelowTheNewNyquistFrequency) {
  const AntiAliasFilter low = AntiAliasFilterFor(44100, 11025);
  EXPECT_EQ(low.cutoff_hz, 4520);
  EXPECT_EQ(2 * low.half_length + 1, 401);
  const AntiAliasFilter high = AntiAliasFilterFor(44100, 16000);
  EXPECT_EQ(high.cutoff_hz, 6560);
  EXPECT_EQ(2 * high.half_length + 1, 277);
}

// A tone above the new Nyquist frequency must not come back as an alias; one well inside the new band keeps
// its level.
TEST(RateConversion, StopsWhatWouldAliasAndKeepsThePassBand) {
  struct Case {
    int source, target;
    double hz;       // input tone
    double seen_at;  // where it appears after conversion
    double min_db, max_db;
  };
  const Case cases[] = {
      {44100, 11025, 6500, 11025 - 6500, -200, -40},  // alias at 4525 Hz
      {44100, 11025, 4000, 4000, -1, 1},
      {44100, 16000, 9000, 16000 - 9000, -200, -40},  // alias at 7000 Hz
      {44100, 16000, 6000, 6000, -1, 1},
      {48000, 16000, 8500, 16000 - 8500, -200, -40},
      {22050, 11025, 6000, 11025 - 6000, -200, -40},
  };
  constexpr double kAmplitude = 16000;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hz) + " Hz from " + std::to_string(c.source) + " to " +
                 std::to_string(c.target));
    const std::vector<int16_t> in = Sine(c.source, c.hz, c.source, kAmplitude);  // 1 s
    const std::vector<int16_t> out = ConvertSampleRate(in, c.source, c.target);
    const double db = LevelDb(out, c.seen_at, c.target, kAmplitude);
    EXPECT_GE(db, c.min_db);
    EXPECT_LE(db, c.max_db);
  }
}

// A slow tone is reproduced sample by sample at the new instants: what is left after the fitted tone is
// the truncation to integers (the interpolation v + d(v − u)/2 + … leaves errors of tens of units here).
TEST(RateConversion, InterpolatesAtTheNewSampleInstants) {
  const std::vector<int16_t> in = Sine(44100, 200, 44100, 10000);
  const std::vector<int16_t> out = ConvertSampleRate(in, 44100, 16000);
  const Fit f = FitTone(out, 200, 16000);
  EXPECT_NEAR(f.amplitude, 10000, 10000 * 0.03);
  double worst = 0;
  for (int n = f.first; n < f.last; ++n) {
    const double w = 2 * kPi * 200 * n / 16000;
    worst = std::max(worst, std::abs(out[n] - (f.sin_part * std::sin(w) + f.cos_part * std::cos(w))));
  }
  EXPECT_LT(worst, 3.0);
}

// The filter's ripple carries a full-scale square wave past the 16-bit limits: those samples must stop at
// the limit instead of wrapping to the other sign.
TEST(RateConversion, SaturatesAtTheSixteenBitLimits) {
  constexpr int kHalfPeriod = 441;  // 50 Hz at 44,100 Hz
  std::vector<int16_t> in(44100);
  for (size_t i = 0; i < in.size(); ++i) in[i] = (i / kHalfPeriod) % 2 == 0 ? 32767 : -32768;
  const std::vector<int16_t> out = ConvertSampleRate(in, 44100, 16000);
  EXPECT_EQ(*std::max_element(out.begin(), out.end()), 32767);
  EXPECT_EQ(*std::min_element(out.begin(), out.end()), -32768);
  const double step = 44100.0 / 16000;
  for (size_t j = 100; j + 100 < out.size(); ++j) {
    const double t = j * step;
    const double into_half = std::fmod(t, kHalfPeriod);
    if (into_half < 15 || into_half > kHalfPeriod - 15) continue;  // a transition is being filtered
    const bool positive = static_cast<int>(t / kHalfPeriod) % 2 == 0;
    if (positive) {
      ASSERT_GT(out[j], 25000) << j;
    } else {
      ASSERT_LT(out[j], -25000) << j;
    }
  }
}

}  // namespace
}  // namespace voxtrel
