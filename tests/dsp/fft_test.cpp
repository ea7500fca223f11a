


#include "dsp/db_lanes.h"
#include "dsp/fft.h"
#include "dsp/fixed_fft_lanes.h"
#include "dsp/float_fft_lanes.h"
#include "dsp/modulus_lanes.h"
#include "dsp/spectral_tables.h"
#include "dsp/vector_lanes.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace voxtrel {
namespace {

constexpr double kPi = 3.14159265358979323846;

class FftTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitSpectralTables(); }
};

// The DFT by its definition, with the exact π.
std::vector<Complex> DirectDft(const std::vector<Complex>& x) {
  const int n = static_cast<int>(x.size());
  std::vector<Complex> out(n);
  for (int k = 0; k < n; ++k) {
    Complex sum;
    for (int m = 0; m < n; ++m) {
      const double angle = -2.0 * kPi * static_cast<double>((k * m) % n) / n;
      sum = sum + Complex(std::cos(angle), std::sin(angle)) * x[m];
    }
    out[k] = sum;
  }
  return out;
}

// A reproducible pseudo-random sequence in [−1, 1).
std::vector<double> Noise(int n, uint32_t seed) {
  std::vector<double> v(n);
  for (double& s : v) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<double>(seed >> 8) / (1u << 23) - 1.0;
  }
  return v;
}

void ExpectNear(const std::vector<Complex>& got, const std::vector<Complex>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].re, want[k].re, tol) << "bin " << k;
    EXPECT_NEAR(got[k].im, want[k].im, tol) << "bin " << k;
  }
}

TEST_F(FftTest, TablesTruncateTowardZeroAndKeepTheUpperHalfEmpty) {
  const FixedTwiddles& f = FixedTwiddleTable();
  EXPECT_EQ(f.c[0], 32768);
  EXPECT_EQ(f.s[0], 0);
  // 32768·cos(π/4) = 23170.47…: truncation gives ±23170, never −23171.
  EXPECT_EQ(f.c[128], 23170);
  EXPECT_EQ(f.s[128], -23170);
  // cos(256θ) is a few 1e-9 with the system's π: C[256] truncates to 0, S[256] to −32768.
  EXPECT_EQ(f.c[256], 0);
  EXPECT_EQ(f.s[256], -32768);
  const auto& w = TwiddleTable();
  EXPECT_NEAR(w[511].re, std::cos(511 * kTwiddleAngleStep), 1e-15);
  EXPECT_NEAR(w[511].im, std::sin(511 * kTwiddleAngleStep), 1e-15);
  for (int k = kTwiddleCount; k < kTwiddleStorage; ++k) {
    ASSERT_EQ(w[k].re, 0.0);
    ASSERT_EQ(w[k].im, 0.0);
  }
  EXPECT_DOUBLE_EQ(HypotTable()[375], 1.25);
  EXPECT_DOUBLE_EQ(Log10Table().b[600 - 1], std::log10(4.995));

  const double before = w[7].im;
  InitSpectralTables();  // a second call changes nothing
  EXPECT_EQ(w[7].im, before);
}

TEST_F(FftTest, UnitImpulseGivesOnesInEveryVariant) {
  constexpr int n = 16;
  std::vector<Complex> impulse(n), out(n);
  impulse[0] = Complex(1.0);
  ASSERT_EQ(Fft(impulse.data(), out.data(), n), kFftOk);
  ExpectNear(out, std::vector<Complex>(n, Complex(1.0)), 1e-12);

  std::vector<int32_t> re(n), im(n), ore(n), oim(n);
  re[0] = 1;
  ASSERT_EQ(FftFixed(re.data(), im.data(), ore.data(), oim.data(), n), kFftOk);
  EXPECT_EQ(ore, std::vector<int32_t>(n, 1));
  EXPECT_EQ(oim, std::vector<int32_t>(n, 0));

  std::vector<double> real(n);
  real[0] = 1.0;
  ASSERT_EQ(RealFft(real.data(), out.data(), n), kFftOk);
  ExpectNear(out, std::vector<Complex>(n, Complex(1.0)), 1e-12);
  ASSERT_EQ(RealFftFixed(real.data(), out.data(), n), kFftOk);
  ExpectNear(out, std::vector<Complex>(n, Complex(1.0)), 0.0);

  // The inverse forms divide by n: an impulse of height n gives ones.
  std::vector<Complex> scaled(n);
  scaled[0] = Complex(n);
  ASSERT_EQ(InverseFftFixed(scaled.data(), out.data(), n), kFftOk);
  ExpectNear(out, std::vector<Complex>(n, Complex(1.0)), 0.0);
  ASSERT_EQ(InverseFft(scaled.data(), out.data(), n), kFftOk);
  ExpectNear(out, std::vector<Complex>(n, Complex(1.0)), 1e-12);
}

TEST_F(FftTest, ConstantOfLengthEightHasOnlyDc) {
  constexpr int n = 8;
  std::vector<Complex> want(n);
  want[0] = Complex(8.0);

  std::vector<Complex> ones(n, Complex(1.0)), out(n);
  Fft(ones.data(), out.data(), n);
  ExpectNear(out, want, 1e-12);

  std::vector<int32_t> re(n, 1), im(n, 0), ore(n), oim(n);
  FftFixed(re.data(), im.data(), ore.data(), oim.data(), n);
  EXPECT_EQ(ore, (std::vector<int32_t>{8, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(oim, std::vector<int32_t>(n, 0));

  std::vector<double> real(n, 1.0);
  RealFft(real.data(), out.data(), n);
  ExpectNear(out, want, 1e-12);
  RealFftFixed(real.data(), out.data(), n);
  ExpectNear(out, want, 0.0);
}

TEST_F(FftTest, SizeNotAPowerOfTwoGivesTheReorderedCopy) {
  constexpr int n = 12;
  const std::vector<int> order = {0, 6, 3, 9, 1, 7, 4, 10, 0, 6, 3, 9};
  std::vector<Complex> in(n), out(n);
  std::vector<int32_t> re(n), im(n), ore(n), oim(n);
  for (int i = 0; i < n; ++i) {
    in[i] = Complex(i + 1, -(i + 1));
    re[i] = 10 * (i + 1);
    im[i] = -10 * (i + 1);
  }
  ASSERT_EQ(Fft(in.data(), out.data(), n), kFftOk);
  ASSERT_EQ(FftFixed(re.data(), im.data(), ore.data(), oim.data(), n), kFftOk);
  for (int i = 0; i < n; ++i) {
    EXPECT_EQ(out[i].re, in[order[i]].re) << i;
    EXPECT_EQ(out[i].im, in[order[i]].im) << i;
    EXPECT_EQ(ore[i], re[order[i]]) << i;
    EXPECT_EQ(oim[i], im[order[i]]) << i;
  }

  // n = 1 is the copy too; an odd size reads only inside the input.
  Fft(in.data(), out.data(), 1);
  EXPECT_EQ(out[0].re, 1.0);
  std::vector<Complex> seven(7, Complex(5.0)), out7(7);
  ASSERT_EQ(Fft(seven.data(), out7.data(), 7), kFftOk);
  for (const Complex& c : out7) EXPECT_EQ(c.re, 5.0);
}

TEST_F(FftTest, SmallestAndLargestSizesMatchTheDefinition) {
  std::vector<Complex> two = {Complex(3.0, 1.0), Complex(-1.0, 2.0)}, out(2);
  Fft(two.data(), out.data(), 2);
  ExpectNear(out, {Complex(2.0, 3.0), Complex(4.0, -1.0)}, 0.0);

  for (int n : {1024, 512, 64}) {
    const std::vector<double> a = Noise(n, 7), b = Noise(n, 11);
    std::vector<Complex> x(n), y(n);
    for (int i = 0; i < n; ++i) x[i] = Complex(a[i], b[i]);
    Fft(x.data(), y.data(), n);
    // The system's π differs from the true one in the ninth digit.
    ExpectNear(y, DirectDft(x), 1e-5);
  }
}

TEST_F(FftTest, FixedTransformFollowsTheDoubleOne) {
  constexpr int n = 256;
  const std::vector<double> a = Noise(n, 3), b = Noise(n, 5);
  std::vector<Complex> x(n), want(n);
  std::vector<int32_t> re(n), im(n), ore(n), oim(n);
  for (int i = 0; i < n; ++i) {
    re[i] = static_cast<int32_t>(3000 * a[i]);
    im[i] = static_cast<int32_t>(3000 * b[i]);
    x[i] = Complex(re[i], im[i]);
  }
  Fft(x.data(), want.data(), n);
  FftFixed(re.data(), im.data(), ore.data(), oim.data(), n);
  for (int k = 0; k < n; ++k) {
    // Each of the 8 stages truncates its products by less than a unit; the errors add up to a few dozen
    // at most, where a wrong twiddle or sign would be off by thousands.
    EXPECT_NEAR(ore[k], want[k].re, 32) << k;
    EXPECT_NEAR(oim[k], want[k].im, 32) << k;
  }
}

TEST_F(FftTest, InverseUndoesTheForwardAndLeavesItsInputConjugated) {
  constexpr int n = 128;
  const std::vector<double> a = Noise(n, 21), b = Noise(n, 22);
  std::vector<Complex> x(n), spectrum(n), back(n);
  for (int i = 0; i < n; ++i) x[i] = Complex(a[i], b[i]);
  Fft(x.data(), spectrum.data(), n);
  const std::vector<Complex> kept = spectrum;
  ASSERT_EQ(InverseFft(spectrum.data(), back.data(), n), kFftOk);
  ExpectNear(back, x, 1e-12);
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(spectrum[k].re, kept[k].re);
    EXPECT_EQ(spectrum[k].im, -kept[k].im);
  }
}

TEST_F(FftTest, FixedInverseTruncatesItsInputsAndItsQuotients) {
  struct Case {
    std::vector<Complex> in;
    std::vector<Complex> want;
  };
  const std::vector<Case> cases = {
      // 2.9 and −2.9 enter as 2 and −2 (rounding would give 3, flooring −3).
      {{Complex(2.9, -2.9), Complex(2.9, -2.9)}, {Complex(2.0, -2.0), Complex(0.0, 0.0)}},
      // −7/4 truncates to −1; the imaginary part enters negated and leaves negated.
      {{Complex(-7.0, 7.0), Complex(), Complex(), Complex()},
       {Complex(-1.0, 1.0), Complex(-1.0, 1.0), Complex(-1.0, 1.0), Complex(-1.0, 1.0)}},
  };
  for (const Case& c : cases) {
    std::vector<Complex> out(c.in.size());
    ASSERT_EQ(InverseFftFixed(c.in.data(), out.data(), static_cast<int>(c.in.size())), kFftOk);
    ExpectNear(out, c.want, 0.0);
  }
}

TEST_F(FftTest, RealTransformMatchesTheDefinition) {
  for (int n : {512, 8, 2}) {
    const std::vector<double> x = Noise(n, 40 + n);
    std::vector<Complex> xc(x.begin(), x.end()), out(n);
    ASSERT_EQ(RealFft(x.data(), out.data(), n), kFftOk);
    ExpectNear(out, DirectDft(xc), 1e-5);
  }
}

TEST_F(FftTest, RealSinusoidPeaksAtItsBinAndTheMirror) {
  constexpr int n = 512;
  constexpr int bin = 37;
  std::vector<double> x(n);
  for (int m = 0; m < n; ++m) x[m] = std::cos(2.0 * kPi * bin * m / n + 0.6);
  std::vector<Complex> out(n);
  RealFft(x.data(), out.data(), n);
  EXPECT_NEAR(Modulus(out[bin]), n / 2.0, 0.3);
  EXPECT_NEAR(std::atan2(out[bin].im, out[bin].re), 0.6, 1e-4);
  for (int k = 1; k < n; ++k) {
    EXPECT_NEAR(out[n - k].re, out[k].re, 1e-6) << k;
    EXPECT_NEAR(out[n - k].im, -out[k].im, 1e-6) << k;
    if (k != bin && k != n - bin) {
      EXPECT_LT(Modulus(out[k]), 1e-3) << k;
    }
  }
}

// A voiced frame as the display spectra build it: harmonics of 120 Hz under two formants at 10 kHz,
// pre-emphasised, scaled so that its largest sample is `peak`, Hamming-windowed over 400 samples, zero-filled.
std::vector<double> SpeechFrame(double peak) {
  constexpr int n = 512, length = 400;
  std::vector<double> s(length + 1);
  for (int i = 0; i <= length; ++i) {
    double v = 0.0;
    for (int h = 1; h * 120 < 5000; ++h) {
      const double f = h * 120.0;
      const double envelope = 1.0 / (1.0 + std::pow((f - 700.0) / 150.0, 2)) +
                              0.5 / (1.0 + std::pow((f - 1200.0) / 200.0, 2)) + 0.02;
      v += envelope * std::sin(2.0 * kPi * f * i / 10000.0 + 0.3 * h);
    }
    s[i] = v;
  }
  std::vector<double> x(n, 0.0);
  double largest = 0.0;
  for (int i = 0; i < length; ++i) {
    x[i] = s[i + 1] - 0.95 * s[i];
    largest = std::max(largest, std::fabs(x[i]));
  }
  for (int i = 0; i < length; ++i) {
    x[i] *= peak / largest * (0.54 - 0.46 * std::cos(i * 2.0 * kPi / length));
  }
  return x;
}

TEST_F(FftTest, FixedRealTransformFollowsTheDoubleOneOnSpeechScaledFrames) {
  constexpr int n = 512;
  // Samples of ±32767 scaled by 1500/gain: gain 10 … 1 gives peaks of about 5,000 … 49,000.
  for (double peak : {4915.0, 16384.0, 49150.0}) {
    const std::vector<double> x = SpeechFrame(peak);
    // The fixed transform starts from the samples truncated to integers; the reference does too, so that
    // what is compared is the arithmetic of the transform.
    std::vector<double> whole(n);
    for (int i = 0; i < n; ++i) whole[i] = std::trunc(x[i]);
    std::vector<Complex> want(n), got(n);
    RealFft(whole.data(), want.data(), n);
    RealFftFixed(x.data(), got.data(), n);
    double largest = 0.0;
    for (int k = 0; k < n; ++k) largest = std::max(largest, Modulus(want[k]));
    // From 16,384 on, bins grow so large that their product with a twiddle of up to 32768 overflows 32 bits.
    if (peak > 10000) {
      ASSERT_GT(largest * 32768.0, 2147483647.0) << peak;
    }
    // Truncated products, and twiddles truncated by up to 1/32768, leave errors of a few dozen units.
    const double tolerance = 48.0 + 1e-4 * largest;
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(got[k].re, want[k].re, tolerance) << "peak " << peak << " bin " << k;
      EXPECT_NEAR(got[k].im, want[k].im, tolerance) << "peak " << peak << " bin " << k;
    }
    // The dB spectrum the display draws agrees to a fraction of a decibel where there is energy.
    for (int k = 0; k < n / 2; ++k) {
      const double p_want = want[k].re * want[k].re + want[k].im * want[k].im;
      const double p_got = got[k].re * got[k].re + got[k].im * got[k].im;
      if (p_want > 1e8) {
        EXPECT_NEAR(PowerToDb(p_got, 26), PowerToDb(p_want, 26), 0.1) << k;
      }
    }
  }
}

// The fixed-point butterflies step by step as the integer machine does them: 32-bit values, products and
// product sums in 64 bits divided by 32768 toward zero, sums narrowed to 32 bits; the input in bit-reversed
// order.
int32_t LiteralTurn(int64_t a, int64_t b, int64_t c, int64_t s, bool imag) {
  return static_cast<int32_t>((imag ? b * c + a * s : a * c - b * s) / 32768);
}
void LiteralButterfliesFixed(std::vector<int32_t>& re, std::vector<int32_t>& im, int h) {
  const FixedTwiddles& w = FixedTwiddleTable();
  for (int g = 2; g <= h; g *= 2) {
    for (int b = 0; b < h; b += g) {
      for (int j = 0; j < g / 2; ++j) {
        const int lo = b + j, hi = lo + g / 2;
        const int64_t c = w.c[j * 1024 / g], s = w.s[j * 1024 / g];
        const int32_t t_re = LiteralTurn(re[hi], im[hi], c, s, false), t_im = LiteralTurn(re[hi], im[hi], c, s, true);
        re[hi] = static_cast<int32_t>(int64_t{re[lo]} - t_re), im[hi] = static_cast<int32_t>(int64_t{im[lo]} - t_im);
        re[lo] = static_cast<int32_t>(int64_t{re[lo]} + t_re), im[lo] = static_cast<int32_t>(int64_t{im[lo]} + t_im);
      }
    }
  }
}
std::vector<int> LiteralBitReverse(int h) {
  std::vector<int> rev(h);
  rev[0] = 0;
  if (h > 1) rev[1] = h / 2;
  for (int k = 1; k < h / 2; ++k) rev[2 * k] = rev[k] / 2, rev[2 * k + 1] = rev[k] / 2 + h / 2;
  return rev;
}

// The fixed-point real transform as the integer machine does it.
std::vector<Complex> LiteralRealFftFixed(const std::vector<double>& x) {
  const int n = static_cast<int>(x.size()), h = n / 2;
  const std::vector<int> rev = LiteralBitReverse(h);
  std::vector<int32_t> re(h + 1), im(h + 1);
  for (int i = 0; i < h; ++i) re[i] = static_cast<int32_t>(x[2 * rev[i]]), im[i] = static_cast<int32_t>(x[2 * rev[i] + 1]);
  const FixedTwiddles& w = FixedTwiddleTable();
  auto turn = LiteralTurn;
  LiteralButterfliesFixed(re, im, h);
  re[h] = re[0], im[h] = im[0];
  std::vector<Complex> out(n);
  for (int k = 0; k < h; ++k) {
    const int64_t even_re = (int64_t{re[k]} + re[h - k]) / 2, even_im = (int64_t{im[k]} - im[h - k]) / 2;
    const int64_t odd_re = (int64_t{im[k]} + im[h - k]) / 2, odd_im = (int64_t{re[h - k]} - re[k]) / 2;
    const int64_t c = w.c[k * 1024 / n], s = w.s[k * 1024 / n];
    const int32_t t_re = turn(odd_re, odd_im, c, s, false), t_im = turn(odd_re, odd_im, c, s, true);
    out[k] = Complex(static_cast<double>(even_re + t_re), static_cast<double>(even_im + t_im));
    out[k + h] = Complex(static_cast<double>(even_re - t_re), static_cast<double>(even_im - t_im));
  }
  return out;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(FftTest, FixedRealTransformIsTheIntegerMachinesToTheLastBitAtEveryScale) {
  // Scales from a few units to values whose sums wrap 32 bits; frames dense, and sparse like a short
  // window in a long transform; fractions of both signs truncate toward zero.
  std::vector<bool (*)(const double*, Complex*, int)> paths = {RealFftFixedInDoubles2};
#if defined(__x86_64__)
  if (UseFourLanes()) paths.push_back(RealFftFixedInDoubles4);
#endif
  for (int n = 16; n <= 1024; n *= 2) {
    for (double scale : {2.5, 3000.0, 49150.0, 4e6, 6e8, 2.1e9}) {
      for (int used : {n, std::max(2, n / 6)}) {
        std::vector<double> x = Noise(n, static_cast<uint32_t>(n + used + static_cast<int>(scale)));
        for (int i = 0; i < n; ++i) x[i] = i < used ? x[i] * scale : 0.0;
        const std::vector<Complex> want = LiteralRealFftFixed(x);
        // The transform as called, and each of its exact paths alone (the one the processor does not
        // choose included), where they take the input.
        std::vector<Complex> got(n);
        ASSERT_EQ(RealFftFixed(x.data(), got.data(), n), kFftOk);
        std::vector<std::vector<Complex>> results = {got};
        for (auto path : paths) {
          std::vector<Complex> out(n);
          if (path(x.data(), out.data(), n)) results.push_back(out);
        }
        for (const auto& r : results) {
          for (int k = 0; k < n; ++k) {
            ASSERT_TRUE(SameBits(r[k].re, want[k].re) && SameBits(r[k].im, want[k].im))
                << "n " << n << " scale " << scale << " used " << used << " bin " << k << ": " << r[k].re << ","
                << r[k].im << " want " << want[k].re << "," << want[k].im;
          }
        }
      }
    }
  }
}

TEST_F(FftTest, FramePowerIsTheIntegerMachinesToTheLastBitForEveryFrameLength) {
  // Frames of every kind of length: none, one value, odd, the longest that skips the first stages (n/4)
  // and one more, the whole transform; scales up to sums that wrap 32 bits (the integer path then).
  std::vector<bool (*)(const double*, int, double*, int)> paths = {RealFftFixedPowerInDoubles2};
#if defined(__x86_64__)
  if (UseFourLanes()) paths.push_back(RealFftFixedPowerInDoubles4);
#endif
  for (int n = 16; n <= 1024; n *= 2) {
    for (double scale : {2.5, 3000.0, 49150.0, 6e8, 2.1e9}) {
      for (int length : {0, 1, 5, n / 4 - 1, n / 4, n / 4 + 1, n / 2 + 3, n}) {
        std::vector<double> x = Noise(n, static_cast<uint32_t>(3 * n + length + static_cast<int>(scale)));
        for (int i = 0; i < n; ++i) x[i] = i < length ? x[i] * scale : 0.0;
        const std::vector<Complex> spectrum = LiteralRealFftFixed(x);
        // Values past the frame must not be read: the input given holds garbage there.
        std::vector<double> frame(x.begin(), x.begin() + length);
        frame.resize(n, 1e300);
        std::vector<std::vector<double>> results;
        std::vector<double> got(n / 2 + 1, -1.0);
        ASSERT_EQ(RealFftFixedPower(frame.data(), length, got.data(), n), kFftOk);
        EXPECT_EQ(got[n / 2], -1.0) << "wrote past the half";
        results.push_back(got);
        for (auto path : paths) {
          std::vector<double> out(n / 2);
          if (path(frame.data(), length, out.data(), n)) results.push_back(out);
        }
        double norm = 0.0;
        for (int i = 0; i < length; ++i) norm += std::fabs(x[i]);
        EXPECT_EQ(results.size(), norm < 1073741824.0 ? paths.size() + 1 : 1) << "n " << n << " scale " << scale;
        for (const auto& r : results) {
          for (int k = 0; k < n / 2; ++k) {
            const double want = spectrum[k].re * spectrum[k].re + spectrum[k].im * spectrum[k].im;
            ASSERT_TRUE(SameBits(r[k], want))
                << "n " << n << " scale " << scale << " length " << length << " bin " << k << ": " << r[k] << " want " << want;
          }
        }
      }
    }
  }
  double power[8] = {};
  const double x[16] = {};
  EXPECT_EQ(RealFftFixedPower(x, 17, power, 16), kFftSizeRefused);
  EXPECT_EQ(RealFftFixedPower(x, -1, power, 16), kFftSizeRefused);
}

// The fixed-point inverse as the integer machine does it: parts truncated, the imaginary one negated, the
// quotients by n truncated toward zero.
std::vector<Complex> LiteralInverseFftFixed(const std::vector<Complex>& x) {
  const int n = static_cast<int>(x.size());
  const std::vector<int> rev = LiteralBitReverse(n);
  std::vector<int32_t> re(n), im(n);
  for (int i = 0; i < n; ++i) re[i] = static_cast<int32_t>(x[rev[i]].re), im[i] = -static_cast<int32_t>(x[rev[i]].im);
  LiteralButterfliesFixed(re, im, n);
  std::vector<Complex> out(n);
  for (int k = 0; k < n; ++k) out[k] = Complex(re[k] / n, -(im[k] / n));
  return out;
}

TEST_F(FftTest, FixedInverseIsTheIntegerMachinesToTheLastBitAtEveryScale) {
  // Log spectra as the cepstrum hands them over (small, with fractions of both signs that truncate to 0),
  // up to values whose sums wrap 32 bits and so must take the integer path; sparse inputs leave quotients
  // that are −0 in doubles and 0 in integers.
  std::vector<bool (*)(const Complex*, Complex*, int)> paths = {InverseFftFixedInDoubles2};
#if defined(__x86_64__)
  if (UseFourLanes()) {
    paths.push_back(InverseFftFixedInDoubles4);
  }
#endif
  for (int n = 16; n <= 1024; n *= 2) {
    for (double scale : {0.9, 2.5, 3000.0, 4e6, 6e8, 2.1e9}) {
      for (int used : {n, std::max(1, n / 7)}) {
        const std::vector<double> a = Noise(n, static_cast<uint32_t>(n + used)), b = Noise(n, static_cast<uint32_t>(3 * n));
        std::vector<Complex> x(n);
        for (int i = 0; i < used; ++i) x[i] = Complex(a[i] * scale, b[i] * scale);
        const std::vector<Complex> want = LiteralInverseFftFixed(x);
        std::vector<std::vector<Complex>> results(1, std::vector<Complex>(n));
        ASSERT_EQ(InverseFftFixed(x.data(), results[0].data(), n), kFftOk);
        for (auto path : paths) {
          std::vector<Complex> out(n);
          if (path(x.data(), out.data(), n)) results.push_back(out);
        }
        if (scale < 1e5) {
          ASSERT_EQ(results.size(), paths.size() + 1) << "the exact paths take speech-scale input";
        }
        for (const auto& r : results) {
          for (int k = 0; k < n; ++k) {
            ASSERT_TRUE(SameBits(r[k].re, want[k].re) && SameBits(r[k].im, want[k].im))
                << "n " << n << " scale " << scale << " used " << used << " bin " << k << ": " << r[k].re << ","
                << r[k].im << " want " << want[k].re << "," << want[k].im;
          }
        }
      }
    }
  }
}

// The double-precision real transform one butterfly at a time on complex values, as first written.
std::vector<Complex> LiteralRealFft(const std::vector<double>& x) {
  const int n = static_cast<int>(x.size()), h = n / 2;
  const std::vector<int> rev = LiteralBitReverse(h);
  std::vector<Complex> z(h + 1);
  for (int i = 0; i < h; ++i) z[i] = Complex(x[2 * rev[i]], x[2 * rev[i] + 1]);
  const auto& w = TwiddleTable();
  for (int g = 2; g <= h; g *= 2) {
    for (int b = 0; b < h; b += g) {
      for (int j = 0; j < g / 2; ++j) {
        const Complex a = z[b + j], t = w[j * 1024 / g] * z[b + j + g / 2];
        z[b + j + g / 2] = a - t;
        z[b + j] = a + t;
      }
    }
  }
  z[h] = z[0];
  std::vector<Complex> out(n);
  for (int k = 0; k < h; ++k) {
    const Complex a = z[k], b = z[h - k];
    const Complex even((a.re + b.re) / 2, (a.im - b.im) / 2), odd((a.im + b.im) / 2, (b.re - a.re) / 2);
    const Complex t = w[k * 1024 / n] * odd;
    out[k] = even + t;
    out[k + h] = even - t;
  }
  return out;
}

TEST_F(FftTest, RealTransformIsTheButterflyByButterflyOneToTheLastBit) {
  // Dense and sparse frames (sparse ones meet zeros of both signs in the products), at every lane path.
  std::vector<void (*)(const double*, Complex*, int)> paths = {RealFftInLanes2};
#if defined(__x86_64__)
  if (UseFourLanes()) {
    paths.push_back(RealFftInLanes4);
  }
#endif
  for (int n = 16; n <= 1024; n *= 2) {
    for (int used : {n, std::max(2, n / 5)}) {
      std::vector<double> x = Noise(n, static_cast<uint32_t>(n + used));
      for (int i = 0; i < n; ++i) x[i] = i < used ? x[i] * 3000.0 : (i % 3 == 0 ? -0.0 : 0.0);
      const std::vector<Complex> want = LiteralRealFft(x);
      std::vector<std::vector<Complex>> results(1, std::vector<Complex>(n));
      ASSERT_EQ(RealFft(x.data(), results[0].data(), n), kFftOk);
      for (auto path : paths) path(x.data(), results.emplace_back(n).data(), n);
      for (const auto& r : results) {
        for (int k = 0; k < n; ++k) {
          ASSERT_TRUE(SameBits(r[k].re, want[k].re) && SameBits(r[k].im, want[k].im))
              << "n " << n << " used " << used << " bin " << k << ": " << r[k].re << "," << r[k].im << " want "
              << want[k].re << "," << want[k].im;
        }
      }
    }
  }
}

// The decibel conversion as first written: the decade found by search, the mantissa by division.
double LiteralPowerToDb(double power, int floor_db) {
  double p = power;
  if (!(p >= 1.0)) p = 1.0;
  if (p > 1e14) p = 1e14;
  int d = 0;
  while (d < static_cast<int>(kDecadeTable.size()) && kDecadeTable[d] <= p) ++d;
  if (d > 0) p /= kDecadeTable[d - 1];
  const Log10Tables& t = Log10Table();
  double l;
  if (p < 2.0) l = t.a[std::min(static_cast<int>(400.0 * (p - 1.0)), kLog10CountA - 1)];
  else if (p < 5.0) l = t.b[std::min(static_cast<int>(200.0 * (p - 2.0)), kLog10CountB - 1)];
  else l = t.d[std::min(static_cast<int>(100.0 * (p - 5.0)), kLog10CountD - 1)];
  const double db = 10.0 * (l + d) - floor_db;
  return db < 0.0 ? 0.0 : db;
}

// The batch conversion as called, and each of its lane paths alone (the one the processor does not choose
// included) over the bins it takes, the rest left to the single conversion.
// `silent` is given to the lane paths alone (0: they convert every block).
std::vector<std::vector<double>> EveryBatchConversion(const std::vector<double>& powers, int floor_db,
                                                      double silent = 0.0) {
  std::vector<std::pair<void (*)(const double*, double*, size_t, int, double), size_t>> paths = {{PowerToDbLanes2, 2}};
#if defined(__x86_64__)
  if (UseFourLanes()) {
    paths.push_back({PowerToDbLanes4, 4});
  }
#endif
  std::vector<std::vector<double>> batches(1, std::vector<double>(powers.size()));
  PowerToDb(powers, batches[0], floor_db);
  for (const auto& [path, lanes] : paths) {
    std::vector<double>& out = batches.emplace_back(powers.size());
    const size_t taken = powers.size() - powers.size() % lanes;
    path(powers.data(), out.data(), taken, floor_db, silent);
    for (size_t k = taken; k < powers.size(); ++k) out[k] = PowerToDb(powers[k], floor_db);
  }
  return batches;
}

TEST_F(FftTest, PowerToDbIsTheTableLookupToTheLastBitAtTheDecadesAndBetween) {
  std::vector<double> powers = {0.0, -3.0, std::nan(""), 0.999, 1.0, 1e14, 1.5e14, 1e300, INFINITY};
  for (double decade = 1.0; decade <= 1e14; decade *= 10.0) {
    for (double mantissa : {1.0, 2.0, 5.0, 9.999999999, 10.0}) {
      const double p = decade * mantissa;
      powers.insert(powers.end(), {std::nextafter(p, 0.0), p, std::nextafter(p, INFINITY)});
    }
  }
  uint32_t seed = 99;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    powers.push_back(std::pow(10.0, 15.0 * (seed >> 8) / (1u << 24)));
  }
  for (int floor_db : {0, 26, 35, 36}) {
    const std::vector<std::vector<double>> batches = EveryBatchConversion(powers, floor_db);
    for (size_t i = 0; i < powers.size(); ++i) {
      const double want = LiteralPowerToDb(powers[i], floor_db);
      ASSERT_TRUE(SameBits(PowerToDb(powers[i], floor_db), want)) << powers[i] << " floor " << floor_db;
      for (const auto& batch : batches) ASSERT_TRUE(SameBits(batch[i], want)) << powers[i] << " floor " << floor_db;
    }
  }
}

// Where a rounding could tip a bin onto the next step: at every step of every decade, and a few units in the
// last place either side, the batch lands on the step of the conversion as first written.
TEST_F(FftTest, BatchPowerToDbMatchesTheDivisionAtEveryStepEdge) {
  std::vector<double> powers;
  for (double decade = 1.0; decade <= 1e14; decade *= 10.0) {
    std::vector<double> edges;
    for (int i = 0; i <= kLog10CountA; ++i) edges.push_back(1.0 + i / 400.0);
    for (int i = 0; i <= kLog10CountB; ++i) edges.push_back(2.0 + i / 200.0);
    for (int i = 0; i <= kLog10CountD; ++i) edges.push_back(5.0 + i / 100.0);
    for (double edge : edges) {
      double below = edge * decade, above = below;
      powers.push_back(below);
      for (int ulp = 0; ulp < 4; ++ulp) {
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, INFINITY);
        powers.insert(powers.end(), {below, above});
      }
    }
  }
  const std::vector<std::vector<double>> batches = EveryBatchConversion(powers, 26);
  for (size_t i = 0; i < powers.size(); ++i) {
    const double want = LiteralPowerToDb(powers[i], 26);
    for (const auto& batch : batches) ASSERT_TRUE(SameBits(batch[i], want)) << std::hexfloat << powers[i];
  }
}

// Quiet blocks are written as zeros without being converted: right up to the last power whose level is 0,
// and never when a single bin of the block, anywhere in it, lies above that, nor for a NaN.
TEST_F(FftTest, BatchPowerToDbKnowsQuietBlocksToTheLastPowerAndNoFurther) {
  constexpr size_t kBlock = 64;  // the four-lane block; two of the two-lane ones
  for (int floor_db : {0, 26, 35, 60}) {
    // The largest power whose level is 0, by bisection over the doubles' order (the level rises with p).
    double low = 0.5, high = 1e14;
    while (std::nextafter(low, INFINITY) < high) {
      const double middle = std::sqrt(low) * std::sqrt(high);
      const double mid = middle > low && middle < high ? middle : std::nextafter(low, INFINITY);
      (LiteralPowerToDb(mid, floor_db) == 0.0 ? low : high) = mid;
    }
    const double last_silent = low, first_loud = high;
    ASSERT_GT(LiteralPowerToDb(first_loud, floor_db), 0.0);
    std::vector<double> powers(kBlock, last_silent);           // quiet to the last power
    powers.insert(powers.end(), kBlock, first_loud);           // all just loud
    for (size_t loud : {size_t{0}, size_t{37}, kBlock - 1}) {  // one loud bin, at the start, inside, at the end
      std::vector<double> block(kBlock, last_silent * 0.5);
      block[loud] = first_loud;
      powers.insert(powers.end(), block.begin(), block.end());
    }
    std::vector<double> with_nan(kBlock, -2.0);
    with_nan[5] = std::nan("");
    powers.insert(powers.end(), with_nan.begin(), with_nan.end());
    powers.insert(powers.end(), {last_silent, first_loud, 0.0});  // a short last block
    for (double silent : {last_silent, 0.0}) {
      const std::vector<std::vector<double>> batches = EveryBatchConversion(powers, floor_db, silent);
      for (size_t i = 0; i < powers.size(); ++i) {
        const double want = LiteralPowerToDb(powers[i], floor_db);
        for (const auto& batch : batches) {
          ASSERT_TRUE(SameBits(batch[i], want)) << "floor " << floor_db << " bin " << i << " power " << powers[i];
        }
      }
    }
  }
}

TEST_F(FftTest, PowerToDbFollowsTheTables) {
  struct Case {
    double power;
    int floor_db;
    double want;
  };
  for (const Case& c : std::vector<Case>{{0.5, 0, 0.0},
                                        {10.0, 0, 10.0},
                                        {1e20, 0, 140.0},
                                        {100.0, 30, 0.0},
                                        {1e14, 26, 114.0},
                                        {std::nan(""), 0, 0.0}}) {
    EXPECT_DOUBLE_EQ(PowerToDb(c.power, c.floor_db), c.want) << c.power;
  }
  // Between the decades: within the resolution of the table that serves the mantissa (each entry is the
  // log of the lower end of its cell: at most 0.011 dB below in A, 0.0109 in B, 0.0087 in D).
  for (double p : {1.0, 1.37, 1.999, 2.0, 3.3, 4.999, 5.0, 7.77, 9.999, 123.4, 56789.0, 3.1e9, 9.99e13}) {
    const double exact = 10.0 * std::log10(p);
    const double got = PowerToDb(p, 0);
    EXPECT_LE(got, exact + 1e-9) << p;
    EXPECT_GT(got, exact - 0.0110) << p;
  }
  EXPECT_NEAR(PowerToDb(3.3e9, 40), 10.0 * std::log10(3.3e9) - 40, 0.011);
}

TEST_F(FftTest, ModulusUsesTheQuantisedRatio) {
  EXPECT_DOUBLE_EQ(Modulus(Complex(3.0, 4.0)), 4.0 * HypotTable()[375]);
  EXPECT_NEAR(Modulus(Complex(3.0, 4.0)), 5.0, 1e-12);
  EXPECT_EQ(Modulus(Complex()), 0.0);
  EXPECT_EQ(Modulus(Complex(-7.0, 0.0)), 7.0);
  // A ratio between cells rounds to the nearer: 1/3 → i = 167.
  EXPECT_DOUBLE_EQ(Modulus(Complex(-1.0, 3.0)), 3.0 * std::sqrt(1.0 + 0.334 * 0.334));
}

// The batch modulus as called, and each lane path alone, against the single one: zeros of both signs, equal
// parts, infinities and NaNs (which have no ratio), and cepstrum-like values of every size.
TEST_F(FftTest, BatchModulusIsTheSingleOneToTheLastBit) {
  const double inf = INFINITY, nan = std::nan("");
  std::vector<Complex> z = {Complex(0.0, 0.0), Complex(-0.0, 0.0),  Complex(0.0, -0.0), Complex(-0.0, -5.0),
                            Complex(3.0, -3.0), Complex(inf, 1.0),  Complex(inf, -inf), Complex(nan, 2.0),
                            Complex(1.0, nan),  Complex(-1e-300, 1e300), Complex(5e-324, 0.0)};
  // Ratios halfway between two entries, where the rounding to the nearer decides, and either side of them.
  for (int i = 0; i < kHypotSteps; ++i) {
    const double half_step = (i + 0.5) / kHypotSteps;
    for (double r : {std::nextafter(half_step, 0.0), half_step, std::nextafter(half_step, 1.0)}) z.emplace_back(r, -1.0);
  }
  uint32_t seed = 17;
  for (int i = 0; i < 5000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double re = (static_cast<double>(seed >> 8) / (1u << 23) - 1.0) * std::pow(10.0, i % 7);
    seed = seed * 1664525u + 1013904223u;
    const double im = (static_cast<double>(seed >> 8) / (1u << 23) - 1.0) * std::pow(10.0, i % 5);
    z.emplace_back(re, im);
  }
  std::vector<std::pair<void (*)(const Complex*, double*, size_t), size_t>> paths = {{ModulusLanes2, 2}};
#if defined(__x86_64__)
  if (UseFourLanes()) {
    paths.push_back({ModulusLanes4, 4});
  }
#endif
  std::vector<std::vector<double>> results(1, std::vector<double>(z.size()));
  Modulus(z, results[0]);
  for (const auto& [path, lanes] : paths) {
    std::vector<double>& out = results.emplace_back(z.size(), -1.0);
    path(z.data(), out.data(), z.size() - z.size() % lanes);
    for (size_t k = z.size() - z.size() % lanes; k < z.size(); ++k) out[k] = Modulus(z[k]);
  }
  for (const auto& r : results) {
    for (size_t k = 0; k < z.size(); ++k) {
      const double want = Modulus(z[k]);
      ASSERT_TRUE(SameBits(r[k], want) || (std::isnan(r[k]) && std::isnan(want)))
          << k << ": " << z[k].re << "," << z[k].im << " gives " << r[k] << " want " << want;
    }
  }
}

TEST_F(FftTest, SizesBeyondTheTablesAreRefusedAndNothingIsWritten) {
  constexpr int big = 2048;
  const Complex marker(-123.0, 456.0);
  std::vector<Complex> in(big, Complex(1.0)), out(big, marker);
  std::vector<double> real(big, 1.0);
  std::vector<int32_t> re(big, 1), im(big, 1), ore(big, 77), oim(big, 77);
  for (int n : {big, 0, -8}) {
    EXPECT_EQ(Fft(in.data(), out.data(), n), kFftSizeRefused);
    EXPECT_EQ(FftFixed(re.data(), im.data(), ore.data(), oim.data(), n), kFftSizeRefused);
    EXPECT_EQ(InverseFft(in.data(), out.data(), n), kFftSizeRefused);
    EXPECT_EQ(InverseFftFixed(in.data(), out.data(), n), kFftSizeRefused);
    EXPECT_EQ(RealFft(real.data(), out.data(), n), kFftSizeRefused);
    EXPECT_EQ(RealFftFixed(real.data(), out.data(), n), kFftSizeRefused);
  }
  // The real forms need an even size.
  EXPECT_EQ(RealFft(real.data(), out.data(), 15), kFftSizeRefused);
  EXPECT_EQ(RealFftFixed(real.data(), out.data(), 15), kFftSizeRefused);
  for (int i = 0; i < big; ++i) {
    ASSERT_EQ(out[i].re, marker.re);
    ASSERT_EQ(out[i].im, marker.im);
    ASSERT_EQ(ore[i], 77);
    ASSERT_EQ(in[i].im, 0.0);  // the refused inverse did not conjugate its input either
  }
}

}  // namespace
}  // namespace voxtrel
