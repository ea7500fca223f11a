/*
 * Checks linear prediction in two stages: the coefficient fit on synthetic double-precision
 * signals, then the dB spectrum drawn from such a fit on 16-bit samples. The fit is compared with
 * known recursion coefficients, with an independent solution of the normal equations, and with
 * silent, constant or too short frames. The spectrum tests share a fixture that prepares the
 * tables first and lends its window to each context. Predictor coefficients are 1-based here, so
 * a[k] weighs the sample k steps back.
 */
#include "dsp/lpc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "dsp/fft.h"
#include "test_signals.h"

namespace voxtrel {
namespace {

// x[n] = Σ c[k]·x[n−k] + e[n]
std::vector<double> Autoregressive(const std::vector<double>& c, const std::vector<double>& excitation) {
  std::vector<double> x(excitation.size(), 0.0);
  for (size_t n = 0; n < x.size(); ++n) {
    double v = excitation[n];
    // The k <= n bound treats samples before the start as zero, so the first outputs use a
    // shortened recursion.
    for (size_t k = 1; k <= c.size() && k <= n; ++k) v += c[k - 1] * x[n - k];
    x[n] = v;
  }
  return x;
}

TEST(LpcCovariance, RecoversTheCoefficientsOfAnUndrivenProcessExactly) {
  // The covariance method fits only the predicted interval, so the free response of an AR process (an
  // impulse at 0, nothing after) is predicted without error: its coefficients come back exactly.
  const std::vector<std::vector<double>> processes = {{1.3, -0.6}, {0.8, -0.75, 0.74, -0.48}};
  for (const auto& c : processes) {
    std::vector<double> impulse(200, 0.0);
    // The only excitation falls at n = 0, while prediction starts at n = p, here 2 or 4. No
    // predicted sample contains any, which is why the error must vanish.
    impulse[0] = 1000.0;
    const auto x = Autoregressive(c, impulse);
    const int p = static_cast<int>(c.size());
    const LpcModel m = LpcCovariance(x, 60, p);
    EXPECT_EQ(m.order, p);
    for (int k = 1; k <= p; ++k) EXPECT_NEAR(m.a[k], c[k - 1], 1e-9) << "order " << p << ", a[" << k << "]";
    EXPECT_NEAR(m.error, 0.0, 1e-6);
  }
}

TEST(LpcCovariance, EstimatesANoiseDrivenAr2Process) {
  const auto x = Autoregressive({1.3, -0.6}, testing::WhiteNoise(4000, 7));
  const LpcModel m = LpcCovariance(x, 4000, 2);
  EXPECT_NEAR(m.a[1], 1.3, 0.05);
  EXPECT_NEAR(m.a[2], -0.6, 0.05);
  // The error is what is left of the excitation over the 3997 predicted samples (unit variance).
  EXPECT_NEAR(m.error / 3997, 1.0, 0.1);
  // Orders above the process's find nothing more to predict.
  const LpcModel m4 = LpcCovariance(x, 4000, 4);
  EXPECT_NEAR(m4.a[1], 1.3, 0.05);
  EXPECT_NEAR(m4.a[2], -0.6, 0.05);
  EXPECT_NEAR(m4.a[3], 0.0, 0.05);
  EXPECT_NEAR(m4.a[4], 0.0, 0.05);
}

// The least-squares fit over exactly n = p … N−2, solved directly from summed normal equations.
TEST(LpcCovariance, FitsExactlyThePredictedInterval) {
  const auto x = Autoregressive({0.8, -0.75, 0.74, -0.48}, testing::WhiteNoise(80, 11));
  const int n_frame = 60;
  // The process has order 4, so order 1 underfits while 5 and 16 overfit. The reference is
  // therefore the least-squares solution, not the generating coefficients.
  for (int p : {1, 5, 16}) {
    // Each row holds p matrix entries plus the right-hand side in column p.
    std::vector<std::vector<double>> m(p, std::vector<double>(p + 1, 0.0));
    for (int n = p; n <= n_frame - 2; ++n) {
      for (int i = 1; i <= p; ++i) {
        for (int k = 1; k <= p; ++k) m[i - 1][k - 1] += x[n - i] * x[n - k];
        m[i - 1][p] += x[n] * x[n - i];
      }
    }
    for (int c = 0; c < p; ++c) {  // Gauss-Jordan; the matrix is positive definite
      for (int r = 0; r < p; ++r) {
        if (r == c) continue;
        const double f = m[r][c] / m[c][c];
        // Starting at k = c is enough, since earlier passes already cleared row c to the left of
        // its diagonal. Afterwards only the diagonal and column p matter, and their quotient is
        // the coefficient.
        for (int k = c; k <= p; ++k) m[r][k] -= f * m[c][k];
      }
    }
    const LpcModel model = LpcCovariance(x, n_frame, p);
    double residual = 0.0;
    for (int n = p; n <= n_frame - 2; ++n) {
      double e = x[n];
      for (int k = 1; k <= p; ++k) e -= m[k - 1][p] / m[k - 1][k - 1] * x[n - k];
      residual += e * e;
    }
    for (int k = 1; k <= p; ++k) EXPECT_NEAR(model.a[k], m[k - 1][p] / m[k - 1][k - 1], 1e-7) << p << ": " << k;
    EXPECT_NEAR(model.error, residual, 1e-7 * residual) << p;
  }
}

TEST(LpcCovariance, DegenerateFramesStayFinite) {
  const std::vector<double> zeros(600, 0.0);
  const std::vector<double> constant(600, 25.0);
  for (const auto* x : {&zeros, &constant}) {
    // With order 16 the predicted interval is 16 … n−2: empty for 2 and 17, a single sample for
    // 18. A constant signal makes every matrix entry equal, so the system is singular even at 512.
    for (int n : {2, 17, 18, 512}) {
      const LpcModel m = LpcCovariance(*x, n, 16);
      for (double a : m.a) ASSERT_TRUE(std::isfinite(a)) << n;
      EXPECT_TRUE(std::isfinite(m.error)) << n;
      EXPECT_GE(m.error, 0.0) << n;
    }
  }
  EXPECT_EQ(LpcCovariance(zeros, 512, 16).a, (std::array<double, kLpcCoefficientSlots>{}));
}

TEST(CholeskySolve, ZeroMatrixGivesZeroPredictorAndTheEnergy) {
  LpcMatrix phi{};
  LpcVector psi{};
  std::array<double, kLpcCoefficientSlots> a;
  // The nonzero fill exposes stale slots: the solver must clear the whole array, including those
  // above order 4, and return the energy 12.5 unreduced.
  a.fill(9.0);
  EXPECT_EQ(CholeskySolve(phi, psi, a, 4, 12.5), 12.5);
  EXPECT_EQ(a, (std::array<double, kLpcCoefficientSlots>{}));
}

TEST(LpcSpectrum, OrderAndFloorRules) {
  struct Case {
    // 16 is the ceiling at 11025 Hz (40 gives 16) and 12 at 8000 Hz, while 16000 Hz raises a
    // request of 14 to 16.
    int requested, rate, order;
  } cases[] = {{14, 16000, 16}, {16, 8000, 12}, {16, 11025, 16}, {14, 11025, 14}, {12, 8000, 12}, {40, 11025, 16}};
  for (const auto& c : cases) EXPECT_EQ(LpcOrderFor(c.requested, c.rate), c.order) << c.requested << "@" << c.rate;
  EXPECT_EQ(LpcFloorDb(1, 3000, 11025), 48);
  EXPECT_EQ(LpcFloorDb(1, 0, 11025), 46);
  EXPECT_EQ(LpcFloorDb(0, 3000, 11025), 28);
}

// The context points at window_, so it must not outlive the fixture. No test here fills the window
// before calling LpcSpectrum.
class LpcSpectrumTest : public ::testing::Test {
 protected:
  void SetUp() override { InitSpectralTables(); }
  SpectralContext Context(int rate) {
    SpectralContext c;
    c.sample_rate = rate;
    c.window = &window_;
    c.amplitude_peak = 2000;
    return c;
  }
  AnalysisWindow window_{};
  std::array<double, kSpectrumBins> out_{};
};

TEST_F(LpcSpectrumTest, PeaksAtTheResonanceAndStoresTheModel) {
  const int rate = 11025;
  const auto s = testing::Vowel(3000, rate, 90.0, {{1000.0, 80.0}}, 12000);
  const LpcModel m = LpcSpectrum(Context(rate), s, out_, 275, 1000, 1, 16);
  EXPECT_EQ(m.order, 16);
  const int peak = static_cast<int>(std::max_element(out_.begin(), out_.end()) - out_.begin());
  // 1000 Hz lies at bin 1000 · 512 / 11025 ≈ 46.4, so the tolerance of one bin width (21.5 Hz)
  // accepts bins 46 and 47.
  EXPECT_NEAR(peak * rate / 512.0, 1000.0, rate / 512.0);
  EXPECT_GT(out_[peak], out_[200] + 20);
}

TEST_F(LpcSpectrumTest, SilentAndEdgeFramesGiveFloorsWithoutNan) {
  const std::vector<int16_t> silence(1000, 0);
  const std::vector<int16_t> dc(1000, -7000);
  const auto whisper = testing::Sine(1000, 300, 11025, 1);
  for (const auto* s : {&silence, &dc, &whisper}) {
    for (int start : {0, 500, 990}) {  // the last reads 290 samples past the end
      // A bin left unwritten would keep −1 and fail the check below.
      out_.fill(-1.0);
      LpcSpectrum(Context(11025), *s, out_, 275, start, 1, 16);
      for (double v : out_) {
        ASSERT_TRUE(std::isfinite(v)) << start;
        ASSERT_GE(v, 0.0);
      }
    }
  }
  LpcSpectrum(Context(11025), silence, out_, 275, 100, 1, 16);
  EXPECT_TRUE(std::all_of(out_.begin(), out_.end(), [](double v) { return v == 0.0; }));
}

}  // namespace
}  // namespace voxtrel
