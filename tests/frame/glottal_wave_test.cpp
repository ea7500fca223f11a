#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "dsp/fft.h"
#include "frame/glottal_wave.h"

namespace voxtrel::frame {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(GlottalWave, PeriodWidthAndLengthRules) {
  const std::vector<float> c{0.0f, 98.6f, 0.0f, 101.2f, 0.5f, 0.2f, 160.0f};
  EXPECT_EQ(GlottalPeriod(c, 2), 99);  // trunc(199.8) / 2
  EXPECT_EQ(GlottalPeriod(c, 1), 98);
  EXPECT_EQ(GlottalPeriod(c, 5), 80);  // trunc(0.5 + 160) / 2
  const std::vector<float> unvoiced{0.0f, 0.3f, 0.0f, 0.0f};
  EXPECT_EQ(GlottalPeriod(unvoiced, 2), 0);
  // The first column has no previous one: its next neighbour alone, never PitchCurve[−1].
  EXPECT_EQ(GlottalPeriod(c, 0), 98);
  EXPECT_EQ(GlottalPeriod(unvoiced, 0), 0);
  EXPECT_EQ(GlottalWidth(100), 300);
  EXPECT_EQ(GlottalLpcLength(100, 16000), 53);
  EXPECT_EQ(GlottalWidth(200), 440);
  EXPECT_EQ(GlottalLpcLength(200, 22050), 100);
}

TEST(GlottalWave, SeedsAboveAQuarterOfTheRateAreFiniteAndInTheirHalfPlane) {
  const Complex z = FormantRootGuess(5000, 200, 16000);  // above 4000 Hz
  EXPECT_TRUE(std::isfinite(z.re) && std::isfinite(z.im));
  EXPECT_LT(z.re, 0.0);
  EXPECT_GT(z.im, 0.0);
  const Complex q = FormantRootGuess(4000, 200, 16000);  // exactly a quarter: tan would be infinite
  EXPECT_TRUE(std::isfinite(q.re) && std::isfinite(q.im));
  EXPECT_NEAR(std::atan2(q.im, q.re), kPi / 2, 1e-6);
}

TEST(GlottalWave, RootSearchFindsTheRootsOfAKnownPolynomial) {
  // (z² − 2ρcos ω z + ρ²)(z² − 2σcos θ z + σ²) as z⁴ − a₁z³ − … − a₄.
  const double r1 = 0.95, w1 = 0.3, r2 = 0.9, w2 = 1.2;
  const double b1 = -2 * r1 * std::cos(w1), c1 = r1 * r1, b2 = -2 * r2 * std::cos(w2), c2 = r2 * r2;
  const double p1 = b1 + b2, p2 = c1 + c2 + b1 * b2, p3 = b1 * c2 + b2 * c1, p4 = c1 * c2;
  const std::vector<double> a{0, -p1, -p2, -p3, -p4};
  std::array<Complex, kRootGuesses> g{};
  g[0] = Complex(r1 * std::cos(w1) + 0.001, r1 * std::sin(w1));
  g[1] = Complex(r2 * std::cos(w2), r2 * std::sin(w2) - 0.001);
  std::vector<Complex> roots(6);
  EXPECT_EQ(FindPolynomialRoots(a, 4, g, roots), 5);
  EXPECT_NEAR(std::atan2(roots[1].im, roots[1].re), w1, 0.01);
  EXPECT_NEAR(std::atan2(roots[3].im, roots[3].re), w2, 0.01);
  // From a flat start the search gives up, bounded, with roots at 1.
  const std::vector<double> flat{0, 0, 0, 0, 0};
  std::array<Complex, kRootGuesses> zero{};
  FindPolynomialRoots(flat, 4, zero, roots);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(std::isfinite(roots[k].re));
}

// Speech whose glottal flow is known: the flow and what it sounds like.
struct Vowel {
  std::vector<int16_t> speech;
  std::vector<double> flow;
};
using Formants = std::vector<std::pair<double, double>>;  // Hz, bandwidth Hz

// The flow through two-pole resonators, each with a gain of 1 at its input or (unit_dc) at 0 Hz, scaled to
// a peak of 12000.
std::vector<int16_t> Resonated(const std::vector<double>& flow, int rate, const Formants& formants, bool unit_dc) {
  std::vector<double> y(flow);
  for (auto [hz, bw] : formants) {
    const double r = std::exp(-kPi * bw / rate), a1 = 2 * r * std::cos(2 * kPi * hz / rate), a2 = -r * r;
    const double gain = unit_dc ? 1 - a1 - a2 : 1.0;
    double y1 = 0, y2 = 0;
    for (double& v : y) {
      const double o = gain * v + a1 * y1 + a2 * y2;
      y2 = y1, y1 = o, v = o;
    }
  }
  double m = 0;
  for (double v : y) m = std::max(m, std::fabs(v));
  std::vector<int16_t> speech(y.size());
  for (size_t i = 0; i < y.size(); ++i) speech[i] = static_cast<int16_t>(std::lround(y[i] * 12000 / m));
  return speech;
}

// A Rosenberg pulse train of period P through three formant resonators.
Vowel SyntheticVowel(int rate, int period, int count) {
  Vowel s;
  s.flow.assign(static_cast<size_t>(count), 0.0);
  const int open = period * 6 / 10, closing = period * 3 / 10;
  for (int i = 0; i < count; ++i) {
    const int t = i % period;
    if (t < open) s.flow[i] = 0.5 * (1 - std::cos(kPi * t / open));
    else if (t < open + closing) s.flow[i] = std::cos(kPi * (t - open) / (2.0 * closing));
  }
  s.speech = Resonated(s.flow, rate, {{600.0, 80.0}, {1500.0, 100.0}, {2500.0, 150.0}}, false);
  return s;
}

TEST(GlottalWave, ASyntheticVowelGivesTheQuantitiesOfTheChain) {
  InitSpectralTables();
  constexpr int kRate = 16000, kPeriod = 100;
  const Vowel s = SyntheticVowel(kRate, kPeriod, kRate);
  const std::vector<float> curve(100, static_cast<float>(kPeriod));
  const GlottalWave w = EstimateGlottalWave({s.speech, kRate, 8000, curve, 1260});
  ASSERT_TRUE(w.voiced);
  EXPECT_EQ(w.order, 16);
  EXPECT_EQ(w.length, 53);
  EXPECT_EQ(w.width, 300);
  EXPECT_EQ(w.start, w.excitation - 10);
  const auto shown = w.Shown();
  ASSERT_EQ(shown.size(), 300u);
  for (double v : shown) ASSERT_TRUE(std::isfinite(v));
  // The display starts at the first zero crossing after the margin, at most at 90.
  EXPECT_GE(w.display_start, kGlottalMargin);
  EXPECT_LE(w.display_start, kGlottalMaxStart);
}

TEST(GlottalWave, UnvoicedStartAndLongPeriodsAtHighRates) {
  InitSpectralTables();
  const Vowel s = SyntheticVowel(44100, 400, 44100);
  const std::vector<float> none(100, 0.0f);
  EXPECT_FALSE(EstimateGlottalWave({s.speech, 44100, 22050, none, 1260}).voiced);
  // F0 of 110 Hz at 44,100 Hz: W = 880, beyond the 1000-value arrays of old; every value stays finite.
  const std::vector<float> low(100, 400.0f);
  const GlottalWave w = EstimateGlottalWave({s.speech, 44100, 22050, low, 1260});
  ASSERT_TRUE(w.voiced);
  EXPECT_EQ(w.width, 880);
  for (double v : w.Shown()) ASSERT_TRUE(std::isfinite(v));
  // At the very start of the signal nothing is read before it.
  const GlottalWave start = EstimateGlottalWave({s.speech, 44100, 0, low, 1260});
  for (double v : start.Shown()) ASSERT_TRUE(std::isfinite(v));
}

// The glottal flow of a vowel: Rosenberg pulses (opening over 40 % of the period, closing over 16 %, closed
// for the rest), through the given resonances, each with a gain of 1 at 0 Hz, one second at the given rate.
Vowel RosenbergVowel(int rate, int period, const Formants& formants) {
  Vowel v;
  v.flow.assign(static_cast<size_t>(rate), 0.0);
  const double opening = 0.4 * period, closing = 0.16 * period;
  for (size_t i = 0; i < v.flow.size(); ++i) {
    const double t = static_cast<double>(i % static_cast<size_t>(period));
    if (t < opening) v.flow[i] = 0.5 * (1 - std::cos(kPi * t / opening));
    else if (t < opening + closing) v.flow[i] = std::cos(kPi * (t - opening) / (2.0 * closing));
  }
  v.speech = Resonated(v.flow, rate, formants, true);
  return v;
}

Vowel RosenbergA(int rate, int period) {
  return RosenbergVowel(rate, period, {{700.0, 80.0}, {1220.0, 90.0}, {2600.0, 120.0}, {3300.0, 150.0}, {4200.0, 200.0}});
}

std::vector<double> WithoutMeanAndTrend(std::vector<double> v) {
  const double n = static_cast<double>(v.size());
  double st = 0, sv = 0, stt = 0, stv = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const double t = static_cast<double>(i);
    st += t, sv += v[i], stt += t * t, stv += t * v[i];
  }
  const double slope = (n * stv - st * sv) / (n * stt - st * st), intercept = (sv - slope * st) / n;
  for (size_t i = 0; i < v.size(); ++i) v[i] -= intercept + slope * static_cast<double>(i);
  return v;
}

// The correlation of one period of a curve with a periodic reference started at its best lag, both freed of
// their mean and linear trend (the reference after the shift, so that the trend removal sees the stretch
// it is compared on).
double BestCorrelation(std::span<const double> curve, const std::vector<double>& one_period) {
  const size_t n = one_period.size();
  const auto x = WithoutMeanAndTrend(std::vector<double>(curve.begin(), curve.begin() + static_cast<long>(n)));
  double best = -1.0;
  for (size_t lag = 0; lag < n; ++lag) {
    std::vector<double> shifted(n);
    for (size_t i = 0; i < n; ++i) shifted[i] = one_period[(i + lag) % n];
    const auto y = WithoutMeanAndTrend(shifted);
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < n; ++i) xy += x[i] * y[i], xx += x[i] * x[i], yy += y[i] * y[i];
    best = std::max(best, xy / std::sqrt(xx * yy));
  }
  return best;
}

TEST(GlottalWave, TheWaveOfASyntheticAComesBackAsItsGlottalFlow) {
  InitSpectralTables();
  struct Case {
    int rate;
    int period;  // 100 and about 150 Hz
  };
  for (const Case c : {Case{16000, 160}, Case{16000, 107}, Case{22050, 220}, Case{22050, 147}}) {
    const Vowel v = RosenbergA(c.rate, c.period);
    const std::vector<float> curve(100, static_cast<float>(c.period));
    const int32_t sel = c.rate / 2;
    const GlottalWave w = EstimateGlottalWave({v.speech, c.rate, sel, curve, 1260});
    ASSERT_TRUE(w.voiced);
    ASSERT_EQ(w.period, c.period);
    // The middle period of the curve, against the flow and against its derivative: the chain differentiates
    // the speech once and integrates the residual once, so what comes back is the flow itself (for speech
    // radiated from the lips, whose spectrum carries one more differentiation, it would be the flow's
    // derivative). Measured: 0.996, 0.961, 0.992, 0.962 to the flow; 0.64 … 0.81 to the derivative.
    const auto middle = w.Shown().subspan(static_cast<size_t>((w.width - c.period) / 2));
    std::vector<double> flow(v.flow.begin() + sel, v.flow.begin() + sel + c.period);
    std::vector<double> derivative(flow.size());
    for (size_t i = 0; i < flow.size(); ++i) derivative[i] = flow[i] - v.flow[static_cast<size_t>(sel) + i - 1];
    const double to_flow = BestCorrelation(middle, flow);
    EXPECT_GE(to_flow, 0.9) << c.rate << " Hz, period " << c.period;
    EXPECT_GT(to_flow, BestCorrelation(middle, derivative) + 0.1) << c.rate << " Hz, period " << c.period;
  }
}

// A first formant inside the curve's band (100 … 500 Hz) is what only the inverse filter can take out: the
// band filters pass its ringing. With the analysis stretch inside the closed phase (100 Hz: closed for 44 %
// of a period, longer than L), the curve is then much more like the flow than the speech itself is.
// Measured: /e/ 0.996 and 0.951, /u/ 0.961 and 0.799, the speech 0.78 … 0.84; without the inverse filter
// the curve comes within 0.05 … 0.11 of the speech.
TEST(GlottalWave, TheInverseFilterTakesOutAFirstFormantInsideTheBand) {
  InitSpectralTables();
  const Formants e = {{400, 60}, {2000, 100}, {2600, 120}, {3300, 150}, {4200, 200}};
  const Formants u = {{300, 50}, {870, 80}, {2250, 120}, {3300, 150}, {4200, 200}};
  for (int rate : {16000, 22050}) {
    for (const auto& formants : {e, u}) {
      const int period = rate / 100;
      const Vowel v = RosenbergVowel(rate, period, formants);
      const std::vector<float> curve(100, static_cast<float>(period));
      const int32_t sel = rate / 2;
      const GlottalWave w = EstimateGlottalWave({v.speech, rate, sel, curve, 1260});
      ASSERT_TRUE(w.voiced);
      const auto middle = w.Shown().subspan(static_cast<size_t>((w.width - period) / 2));
      const std::vector<double> flow(v.flow.begin() + sel, v.flow.begin() + sel + period);
      const std::vector<double> speech(v.speech.begin() + sel, v.speech.begin() + sel + period);
      EXPECT_GT(BestCorrelation(middle, flow), BestCorrelation(speech, flow) + 0.09)
          << rate << " Hz, F1 " << formants[0].first << " Hz";
    }
  }
}

}  // namespace
}  // namespace voxtrel::frame

