/*
 * Pins the taps that DesignFir computes, then runs designed or hand-made taps through three ways
 * of applying them. An impulse makes the taps themselves appear in the output, which shows where
 * each filter places its result. FirFilterSamples and FirFilterBuffer work in place and stay
 * centred on their input, while FilterSegment writes to a separate array and lags by half the
 * taps. Further cases let the range run past the ends of the data.
 */
#include "dsp/fir_filter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace voxtrel {
namespace {

// The centre tap can be checked by hand: a low-pass has 2·fc/rate there, 2000/11025 = 0.1814 in
// the first case, and a high-pass has 1 − 2·fc/rate, 1 − 2000/8000 = 0.75 in the last.
TEST(DesignFir, TapValuesOfThePitchFilters) {
  struct Case {
    int fc;
    double shape;
    int half;
    bool highpass;
    int rate;
    std::vector<double> taps;
  };
  const Case cases[] = {
      {1000, 0.98, 3, false, 11025,
       {0.100877950477, 0.140262652941, 0.170026892322, 0.181405895692, 0.170026892322, 0.140262652941,
        0.100877950477}},
      {500, 0.98, 4, false, 11025,
       {0.069408323102, 0.077319215091, 0.084154724484, 0.088956282174, 0.090702947846, 0.088956282174,
        0.084154724484, 0.077319215091, 0.069408323102}},
      {1000, 0.92, 3, true, 8000,
       {-0.063022141694, -0.140056350107, -0.216075916725, 0.75, -0.216075916725, -0.140056350107,
        -0.063022141694}},
  };
  for (const Case& c : cases) {
    // No tap comes near −99, so an element that DesignFir leaves unwritten fails the comparison.
    std::vector<double> taps(c.taps.size(), -99.0);
    ASSERT_TRUE(DesignFir(c.fc, c.shape, c.half, c.highpass, c.rate, taps));
    for (size_t k = 0; k < taps.size(); ++k) EXPECT_NEAR(taps[k], c.taps[k], 1e-9) << c.fc << " tap " << k;
  }
}

TEST(DesignFir, GainAtZeroAndQuarterRateZeros) {
  std::array<double, 81> low{}, high{};
  ASSERT_TRUE(DesignFir(3000, 0.92, 40, false, 16000, low));
  ASSERT_TRUE(DesignFir(3000, 0.92, 40, true, 16000, high));
  // The sum of the taps is the gain at zero frequency, near 1 for a low-pass and near 0 for a
  // high-pass.
  EXPECT_NEAR(std::accumulate(low.begin(), low.end(), 0.0), 1.0, 0.02);
  EXPECT_NEAR(std::accumulate(high.begin(), high.end(), 0.0), 0.0, 0.02);

  // fc = SampleRate/4: wc = pi/2, so every even offset from the centre is 0.
  std::array<double, 15> quarter{};
  ASSERT_TRUE(DesignFir(4000, 0.92, 7, false, 16000, quarter));
  EXPECT_DOUBLE_EQ(quarter[7], 0.5);
  // The comparison is exact, so a residue of 1e-16 from a computed sine would fail.
  for (int n = 2; n <= 7; n += 2) EXPECT_EQ(quarter[7 + n], 0.0) << n;
  EXPECT_NE(quarter[8], 0.0);
}

TEST(DesignFir, RefusesWhatHasNoFilter) {
  // Each call spoils one argument of a valid set, so a refusal can be traced to that argument.
  std::array<double, 7> taps{};
  EXPECT_FALSE(DesignFir(0, 0.92, 3, false, 11025, taps));
  EXPECT_FALSE(DesignFir(1000, 0.92, 0, false, 11025, taps));
  EXPECT_FALSE(DesignFir(1000, 0.92, 3, false, 0, taps));
  EXPECT_FALSE(DesignFir(1000, 0.92, 4, false, 11025, taps));  // 9 taps do not fit
}

TEST(FirFilterSamples, ImpulseGivesTheCentredTapsAndConstantPasses) {
  std::array<double, 7> taps{};
  ASSERT_TRUE(DesignFir(1000, 0.98, 3, false, 11025, taps));
  std::vector<int16_t> x(20, 0);
  x[10] = 10000;
  // Twelve samples from index 4 are filtered, so indexes 4 and 15 are the ends of the range.
  FirFilterSamples(taps, 12, 4, x);
  for (int i = 7; i <= 13; ++i) EXPECT_EQ(x[i], static_cast<int16_t>(std::trunc(10000 * taps[i - 7]))) << i;
  EXPECT_EQ(x[4], 0);
  EXPECT_EQ(x[15], 0);

  const double gain = std::accumulate(taps.begin(), taps.end(), 0.0);
  // The taps sum to about 1.0037, so filtered samples become 1003 and the untouched ones on either
  // side stay 1000. Feeding already filtered values back in would raise the result.
  std::vector<int16_t> flat(40, 1000);
  FirFilterSamples(taps, 30, 5, flat);
  for (int i = 5; i < 35; ++i) EXPECT_EQ(flat[i], static_cast<int16_t>(std::trunc(1000 * gain))) << i;
  EXPECT_EQ(flat[4], 1000);
  EXPECT_EQ(flat[35], 1000);
}

TEST(FirFilterSamples, StaysInsideTheSamplesAndSaturates) {
  // The whole array, ends included: the missing neighbours count as zeros (ASan checks the reads).
  std::vector<double> taps = {1.0, 1.0, 1.0};
  std::vector<int16_t> x = {30000, 30000, 30000, -30000};
  // The requested range, −2 to 97, is cut to the four samples. x[2] also shows that the original
  // x[1] = 30000 is used: its limited output 32767 would give 32767 here.
  FirFilterSamples(taps, 100, -2, x);
  EXPECT_EQ(x[0], 32767);   // 0 + 30000 + 30000, limited
  EXPECT_EQ(x[1], 32767);
  EXPECT_EQ(x[2], 30000);   // 30000 + 30000 − 30000
  EXPECT_EQ(x[3], 0);       // 30000 − 30000 + 0
}

TEST(FirFilterBuffer, OutputLinesUpWithTheInput) {
  std::array<double, 7> taps{};
  ASSERT_TRUE(DesignFir(2000, 0.92, 3, false, 11025, taps));
  const int n = 60;
  const int margin = 8;
  std::vector<double> data(static_cast<size_t>(n + margin + 60), 0.0);
  data[30] = 1.0;
  FirFilterBuffer(taps, n, margin, data);
  for (int d = -3; d <= 3; ++d) EXPECT_NEAR(data[30 + d], taps[3 + d], 1e-12) << d;
  // Four samples from the impulse is one beyond the reach of seven taps.
  EXPECT_NEAR(data[26], 0.0, 1e-12);
  EXPECT_NEAR(data[34], 0.0, 1e-12);

  // A buffer shorter than the run-on past n is neither read nor written beyond its end.
  std::vector<double> tight(static_cast<size_t>(n), 1.0);
  FirFilterBuffer(taps, n, margin, tight);
  EXPECT_NEAR(tight[30], std::accumulate(taps.begin(), taps.end(), 0.0), 1e-12);
}

TEST(FilterSegment, LagsByHalfTheTapsAndReportsThePeakBeforeTheTail) {
  std::array<double, 7> taps{};
  ASSERT_TRUE(DesignFir(1000, 0.98, 3, false, 11025, taps));
  std::vector<int32_t> x(300, 0);
  x[2] = 1000;    // near the start: the history before x[0] is silence
  x[250] = 5000;  // inside the last 100 outputs: not part of the peak
  std::vector<int32_t> out(300, 0);
  // The peak covers outputs 0 to 199 only, so it is 181 from the first impulse and not 907 from
  // the second.
  const int32_t peak = FilterSegment(taps, x, 0, 300, out);
  // out[i] is centred on x[i − 3].
  EXPECT_EQ(out[5], static_cast<int32_t>(std::trunc(1000 * taps[3])));
  EXPECT_EQ(out[2], static_cast<int32_t>(std::trunc(1000 * taps[0])));
  EXPECT_EQ(out[253], static_cast<int32_t>(std::trunc(5000 * taps[3])));
  EXPECT_EQ(peak, out[5]);

  // A segment running past the end of x reads zeros there.
  std::vector<int32_t> tail(10, 0);
  // The last output is centred on x[301] and reads x[298] to x[304], five of them past the end.
  FilterSegment(taps, x, 295, 10, tail);
  EXPECT_EQ(tail[9], 0);
}

}  // namespace
}  // namespace voxtrel
