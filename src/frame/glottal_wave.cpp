/*
 * Computes a drawable glottal flow curve from the speech at a selection. EstimateGlottalWave
 * drives the rest: GlottalPeriod decides whether the place is voiced, the period sets the lengths,
 * and the formants of an LPC spectrum pass through FormantRootGuess as starting points for
 * FindPolynomialRoots. The roots found decide which high pole pairs are divided out before the
 * polynomial inverse-filters the speech. The later steps change the one array g in place, over
 * ranges set by the constants below, so their order matters.
 */
#include "frame/glottal_wave.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "dsp/fft.h"
#include "dsp/fir_filter.h"
#include "dsp/formants.h"
#include "dsp/lpc.h"
#include "dsp/polynomial.h"

namespace voxtrel::frame {
namespace {

constexpr double kTwoPi = 6.2831853;
constexpr int kHighOrderFromHz = 9000;
constexpr int kHighOrder = 16, kLowOrder = 10;
constexpr int kExcitationLeadDivisor = 1500;  // t = q − SampleRate/1500
constexpr int kLpcLengthDivisor = 300;
constexpr int kAllZeroDivisor = 100;
constexpr int kLpcExtra = 20;            // d[0 … W + 19]
constexpr int kInverseExtra = 170;       // d2[0 … W + 169]
constexpr int kResidualEnd = 150;        // e, g up to W + 149
constexpr int kMeanFrom = 40, kMeanEnd = 140;  // mean of g[40 … W + 139]
constexpr int kBandFilterLength = 130;
constexpr int kTailRoom = 600;           // room for the filters' reach behind the curve
constexpr int kSpectrumSize = 512;
constexpr int kSpectrumFloorDb = 36;
constexpr double kHighPoleShare = 0.33;
constexpr int kMinDeflatedDegree = 10;
constexpr double kAcceptRemainder = 0.02;
constexpr int kLowPassHz = 500, kHighPassHz = 100;
constexpr double kFirShape = 0.92;
constexpr int kFirHalfLength = 7;
constexpr double kUnfoundGuessRe = -0.95, kUnfoundGuessIm = 0.05;
constexpr int kGuessedFormants = 6;
constexpr int kMaxKeptRoots = 6;
// Root search.
constexpr double kConverged = 1e-12, kLateConverged = 1e-8;
constexpr int kStepLimit = 1000;
constexpr double kProbe = 0.0001;
// kStepScale is half of kProbe, so a step covers half the distance at which the residual, taken as
// linear, would reach zero: r = 0.01 and a probe change of 0.0001 give 0.005. kMaxStep bounds it
// where the slope is nearly flat.
constexpr double kMaxStep = 0.05, kStepScale = 0.00005;
constexpr double kKick = 0.01;
constexpr int kKickLimit = 100;  // stalls of one pair before it gives up

// Positions outside the signal read as silence, so an analysis start before sample 0 needs no test
// of its own.
double Sample(std::span<const int16_t> x, int64_t i) {
  return i >= 0 && i < static_cast<int64_t>(x.size()) ? x[static_cast<size_t>(i)] : 0.0;
}

double Mean(const std::vector<double>& v, size_t from, size_t count) {
  if (count == 0) return 0.0;
  double s = 0.0;
  for (size_t i = from; i < from + count && i < v.size(); ++i) s += v[i];
  return s / static_cast<double>(count);
}

}  // namespace

// Each pair is found by descending along the slope of RootResidual, measured with two small
// probes, and the next guess then searches the quotient. a[0] is not read: work holds the negated
// coefficients from index 1, the leading 1 being implied. A pair that fails leaves the polynomial
// as it was.
int FindPolynomialRoots(std::span<const double> a, int p, const std::array<Complex, kRootGuesses>& guesses,
                        std::span<Complex> roots) {
  std::vector<Complex> work(static_cast<size_t>(p) + 2), b(static_cast<size_t>(p) + 2);
  std::vector<double> quotient(static_cast<size_t>(p) + 2);
  for (int k = 1; k <= p; ++k) work[static_cast<size_t>(k)] = Complex(-a[static_cast<size_t>(k)]);
  int degree = p;
  if (!roots.empty()) roots[0] = Complex();
  // Steps are counted over all pairs together. Once more than 1000 are spent, a further pair is
  // accepted only if its residual is already below 1e-8.
  int steps = 0;
  int k = 1;
  for (; k <= p; k += 2) {
    Complex z = guesses[static_cast<size_t>(std::min((k - 1) / 2, kRootGuesses - 1))];
    // A guess without an imaginary part cannot stand for a conjugate pair. EstimateGlottalWave
    // sets six of the eight guesses, so at order 16 the last two pairs start here.
    if (z.im == 0.0) z = Complex(-0.5, 0.5);
    bool converged = false;
    int kicks = 0;
    for (;;) {
      const double r = RootResidual(work, degree, z);
      if (r < kConverged || (steps > kStepLimit && r < kLateConverged)) {
        converged = true;
        break;
      }
      if (steps > kStepLimit) break;
      const double gx = RootResidual(work, degree, z + Complex(kProbe, 0.0)) - r;
      const double gy = RootResidual(work, degree, z + Complex(0.0, kProbe)) - r;
      const double norm = std::sqrt(gx * gx + gy * gy);
      const double s = norm > 0.0 ? std::min(kMaxStep, kStepScale * r / norm) : 0.0;
      const Complex next = norm > 0.0 ? z + Complex(-gx / norm * s, -gy / norm * s) : z;
      // A vanishing gradient, or a step too small to move z: shake it loose, a bounded number of times.
      if (!std::isfinite(next.re) || !std::isfinite(next.im) || (next.re == z.re && next.im == z.im)) {
        // Kicks do not count as steps, so without their own limit a flat or non-finite residual
        // would keep the loop running forever.
        if (++kicks > kKickLimit) break;
        z = z + Complex(-kKick, -kKick);
        continue;
      }
      z = next;
      ++steps;
    }
    const auto slot = static_cast<size_t>(k);
    if (converged && degree >= 2) {
      if (slot < roots.size()) roots[slot] = z;
      if (slot + 1 < roots.size()) roots[slot + 1] = z.Conj();
      QuadraticRemainder(work, degree, z.re, z.im, quotient);
      for (int i = 1; i <= degree - 2; ++i) work[static_cast<size_t>(i)] = Complex(quotient[static_cast<size_t>(i)]);
      degree -= 2;
    } else {
      // The zero imaginary part keeps a failed pair out of the later pole selection, which takes
      // only roots above the real axis.
      if (slot < roots.size()) roots[slot] = Complex(1.0);
      if (slot + 1 < roots.size()) roots[slot + 1] = Complex(1.0);
    }
  }
  return k;
}

// The narrower the formant, the closer the guess lies to the unit circle. F = 500 and B = 100 at a
// rate of 10000 give ω = 0.314 and ρ = 0.969, so the guess is 0.922 + 0.299i.
Complex FormantRootGuess(double frequency, double bandwidth, int32_t sample_rate) {
  const double w = kTwoPi * frequency / sample_rate;
  const double rho = std::sqrt(std::exp(-kTwoPi * bandwidth / sample_rate));
  return Complex(rho * std::cos(w), rho * std::sin(w));
}

int GlottalPeriod(std::span<const float> c, int64_t j) {
  auto at = [&](int64_t i) -> double { return i >= 0 && static_cast<size_t>(i) < c.size() ? c[static_cast<size_t>(i)] : -1.0; };
  const int p = static_cast<int>(std::trunc(at(j)));
  if (p >= 1) return p;
  const double next = at(j + 1);
  if (j <= 0) return next >= 1.0 ? static_cast<int>(std::trunc(next)) : 0;
  const double prev = at(j - 1);
  if (prev < 1.0 && next < 1.0) return 0;
  return static_cast<int>(std::trunc(prev + next)) / 2;
}

// The width is 2.2 periods but at least 300: period 136 gives 299.2 and so 300, period 137 gives
// 301.
int GlottalWidth(int period) {
  return 2.2 * period > kGlottalMinWidth ? static_cast<int>(std::trunc(22.0 * period / 10.0)) : kGlottalMinWidth;
}

int GlottalLpcLength(int period, int32_t sample_rate) { return std::max(period / 2, sample_rate / kLpcLengthDivisor); }

GlottalWave EstimateGlottalWave(const GlottalWaveInput& in) {
  GlottalWave w;
  const int32_t rate = in.sample_rate;
  if (rate <= 0) return w;
  const int64_t column = int64_t{in.sel_start} * 100 / rate;
  const int period = GlottalPeriod(in.pitch_curve, column);
  // g is still empty here, so a caller has to check voiced before using Shown().
  if (period < 1) return w;
  w.voiced = true;
  w.period = period;
  const std::span<const int16_t> x = in.signal;

  int32_t q = in.sel_start;
  double largest = 0.0;
  for (int i = 0; i < period; ++i) {
    const double v = std::fabs(Sample(x, int64_t{in.sel_start} + i));
    if (v > largest) largest = v, q = in.sel_start + i;
  }
  w.excitation = q;
  const int32_t t = q - rate / kExcitationLeadDivisor;
  w.start = t;
  const int p = rate >= kHighOrderFromHz ? kHighOrder : kLowOrder;
  w.order = p;
  w.length = GlottalLpcLength(period, rate);
  const int width = GlottalWidth(period);
  w.width = width;
  // Every working array is as long as the chain reads, at every rate and period.
  const size_t size = static_cast<size_t>(width) + kTailRoom;
  w.g.assign(size, 0.0);
  // Width and the zeroed g are already set, so Shown() still yields W zeros. At 11025 Hz this
  // holds for periods 220 and 221, whose halves are both 110.
  if (w.length == rate / kAllZeroDivisor) {
    w.all_zero = true;
    return w;
  }

  // d[p] is the difference at t, with p earlier ones in front as the history that covariance
  // prediction needs.
  std::vector<double> d(static_cast<size_t>(width) + kLpcExtra);
  for (size_t i = 0; i < d.size(); ++i) {
    const int64_t at = int64_t{t} - p + static_cast<int64_t>(i);
    d[i] = Sample(x, at + 1) - Sample(x, at);
  }
  const LpcModel model = LpcCovariance(d, w.length, p);

  // u holds the inverse filter padded with zeros, so the model's power is the reciprocal of the
  // transform's. A bin where the transform vanishes gets 1e14 instead of a division by zero.
  std::array<double, kSpectrumSize> u{};
  u[0] = 1.0;
  for (int k = 1; k <= p; ++k) u[static_cast<size_t>(k)] = -model.a[static_cast<size_t>(k)];
  std::array<Complex, kSpectrumSize> spectrum{};
  RealFft(u.data(), spectrum.data(), kSpectrumSize);
  std::array<double, 256> s{};
  for (int k = 0; k < 256; ++k) {
    const Complex& c = spectrum[static_cast<size_t>(k)];
    const double m2 = c.re * c.re + c.im * c.im;
    s[static_cast<size_t>(k)] = std::max(0.0, PowerToDb(m2 > 0 ? (model.error + 1.0) * 100.0 / m2 : 1e14, kSpectrumFloorDb));
  }
  const Formants found = PickFormants(s, rate);
  w.formants_found = found.count;
  std::vector<std::pair<double, double>> fb;
  for (int i = 0; i < found.count; ++i) fb.emplace_back(found.frequency[static_cast<size_t>(i)], found.bandwidth[static_cast<size_t>(i)]);
  // The guesses are used in this order and share one budget of steps, so the high poles, the only
  // ones removed below, are searched first.
  std::sort(fb.begin(), fb.end(), [](const auto& l, const auto& r) { return l.first > r.first; });
  std::array<Complex, kRootGuesses> guesses{};
  for (int i = 0; i < kGuessedFormants; ++i) {
    guesses[static_cast<size_t>(i)] = i < static_cast<int>(fb.size())
                                          ? FormantRootGuess(fb[static_cast<size_t>(i)].first, fb[static_cast<size_t>(i)].second, rate)
                                          : Complex(kUnfoundGuessRe, kUnfoundGuessIm);
  }
  std::vector<Complex> roots(static_cast<size_t>(p) + 2);
  FindPolynomialRoots(model.a, p, guesses, roots);

  struct Pole { Complex z; double f; };
  std::vector<Pole> kept;
  for (int k = 0; k <= p && static_cast<int>(kept.size()) < kMaxKeptRoots; ++k) {
    const Complex z = roots[static_cast<size_t>(k)];
    // A pair is taken once, by its upper half, whichever half the search reached. Its angle
    // becomes a frequency: the root i at 11025 Hz is 2756 Hz.
    if (z.im > 0.0) kept.push_back({z, std::atan2(z.im, z.re) * rate / kTwoPi});
  }
  std::sort(kept.begin(), kept.end(), [](const Pole& l, const Pole& r) { return l.f > r.f; });
  std::vector<Complex> h(static_cast<size_t>(p) + 2);
  std::vector<double> b(static_cast<size_t>(p) + 2);
  for (int k = 1; k <= p; ++k) h[static_cast<size_t>(k)] = Complex(-model.a[static_cast<size_t>(k)]);
  int degree = p;
  if (!kept.empty() && kept.front().f >= kHighPoleShare * rate) {
    for (const Pole& pole : kept) {
      // The descending order lets the first pole below the share (3638 Hz at a rate of 11025) end
      // the loop. The degree is tested before a removal, so order 10 can lose one pair and order
      // 16 four, both ending at 8.
      if (degree < kMinDeflatedDegree || pole.f < kHighPoleShare * rate) break;
      if (QuadraticRemainder(h, degree, pole.z.re, pole.z.im, b) < kAcceptRemainder) {
        for (int i = 1; i <= degree - 2; ++i) h[static_cast<size_t>(i)] = Complex(b[static_cast<size_t>(i)]);
        degree -= 2;
        ++w.removed_poles;
      }
    }
  }

  // This puts the difference at t at d2[16]. The margin equals the highest order, so d2[n − k]
  // below never reaches under index 0.
  const int64_t t2 = int64_t{t} - kGlottalMargin;
  std::vector<double> d2(static_cast<size_t>(width) + kInverseExtra);
  for (size_t i = 0; i < d2.size(); ++i) d2[i] = Sample(x, t2 + static_cast<int64_t>(i) + 1) - Sample(x, t2 + static_cast<int64_t>(i));
  std::vector<double>& g = w.g;
  double acc = 0.0;
  for (int n = kGlottalMargin; n < width + kResidualEnd; ++n) {
    double e = d2[static_cast<size_t>(n)];
    for (int k = 1; k <= degree; ++k) e += h[static_cast<size_t>(k)].re * d2[static_cast<size_t>(n - k)];
    // The running sum undoes the differentiation of the speech; the constant offset it may leave
    // is taken out next.
    acc += e;
    g[static_cast<size_t>(n)] = acc;
  }
  const double m = Mean(g, kMeanFrom, static_cast<size_t>(width) + (kMeanEnd - kMeanFrom));
  for (int n = kGlottalMargin; n < width + kMeanEnd; ++n) g[static_cast<size_t>(n)] -= m;

  std::array<double, 2 * kFirHalfLength + 1> low{}, high{};
  DesignFir(kLowPassHz, kFirShape, kFirHalfLength, false, rate, low);
  DesignFir(kHighPassHz, kFirShape, kFirHalfLength, true, rate, high);
  FirFilterBuffer(low, width + kBandFilterLength, kGlottalMargin, g);
  FirFilterBuffer(high, width + kBandFilterLength, kGlottalMargin, g);
  FirFilterBuffer(high, width + kBandFilterLength, kGlottalMargin, g);

  // Re-aligned so that the stretch after the analysis start begins at the margin.
  std::vector<double> moved(size, 0.0);
  // g[40] moves to index 16, a shift of 24 samples, and whatever would land past client_width
  // stays zero.
  for (int i = 0; i < width + (kMeanEnd - kMeanFrom) && kGlottalMargin + i <= in.client_width; ++i) {
    moved[static_cast<size_t>(kGlottalMargin + i)] = g[static_cast<size_t>(kMeanFrom + i)];
  }
  std::fill(g.begin(), g.end(), 0.0);
  std::copy_n(moved.begin(), width + (kMeanEnd - kMeanFrom), g.begin());
  FirFilterBuffer(low, width + (kMeanEnd - kMeanFrom), kGlottalMargin, g);

  // The display starts at the first sign change or zero; with none before W, z0 becomes 90. That
  // cap also keeps the shown range, which ends at W + 89 at the latest, inside the W + 100 samples
  // copied above.
  int z0 = width;
  for (int n = kGlottalMargin; n < width; ++n) {
    if (g[static_cast<size_t>(n)] * g[static_cast<size_t>(n + 1)] <= 0.0) {
      z0 = n;
      break;
    }
  }
  z0 = std::min(z0, kGlottalMaxStart);
  w.display_start = z0;
  // The shift and the filter have changed the mean, so it is taken again over exactly the W
  // samples from z0.
  const double m2 = Mean(g, static_cast<size_t>(z0), static_cast<size_t>(width));
  for (int n = kGlottalMargin; n < z0 + width + kGlottalMargin; ++n) g[static_cast<size_t>(n)] -= m2;
  FirFilterBuffer(low, width, z0, g);
  return w;
}

}  // namespace voxtrel::frame
