#include "dsp/lpc.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "dsp/complex.h"
#include "dsp/fft.h"

namespace voxtrel {

namespace {
constexpr int kLpcExtraSamples = 16;  // the LPC frame is this much longer than N
constexpr int kLowRateOrderLimit = 12;
constexpr int kLowRateBelow = 9000;
constexpr int kHighRateFrom = 16000;
constexpr int kFlatFloorDb = 28;
constexpr int kPeakFloorBaseDb = 46;
// |Y|² below this is taken as this, so that a zero of the inverse filter on the unit circle gives the
// spectrum's ceiling rather than a division by zero.
constexpr double kMinInversePower = 1e-30;

// Σ a[i]·b[i] in four interleaved partial sums, which keeps the long sums of the matrix off one chain of
// dependent additions. The partial sums s0, s1 and s2, s3 are the lanes of two two-double vectors: each lane
// multiplies and adds exactly as a scalar would, so the sums are the same, two at a time.
typedef double Lanes __attribute__((vector_size(16)));
typedef double UnalignedLanes __attribute__((vector_size(16), aligned(8), may_alias));

inline Lanes Load(const double* p) { return *reinterpret_cast<const UnalignedLanes*>(p); }

double Dot(const double* a, const double* b, int n) {
  Lanes s01 = {0.0, 0.0}, s23 = {0.0, 0.0};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    s01 += Load(a + i) * Load(b + i);
    s23 += Load(a + i + 2) * Load(b + i + 2);
  }
  double s0 = s01[0];
  for (; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s01[1]) + (s23[0] + s23[1]);
}

// Dot(a, c, n) and Dot(b, c, n) in one pass over c, each summed exactly as Dot sums it.
std::pair<double, double> DotPair(const double* a, const double* b, const double* c, int n) {
  Lanes s01 = {0.0, 0.0}, s23 = {0.0, 0.0}, t01 = {0.0, 0.0}, t23 = {0.0, 0.0};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const Lanes c01 = Load(c + i), c23 = Load(c + i + 2);
    s01 += Load(a + i) * c01;
    s23 += Load(a + i + 2) * c23;
    t01 += Load(b + i) * c01;
    t23 += Load(b + i + 2) * c23;
  }
  double s0 = s01[0], t0 = t01[0];
  for (; i < n; ++i) {
    s0 += a[i] * c[i];
    t0 += b[i] * c[i];
  }
  return {(s0 + s01[1]) + (s23[0] + s23[1]), (t0 + t01[1]) + (t23[0] + t23[1])};
}
}  // namespace

double CholeskySolve(const LpcMatrix& phi, const LpcVector& psi, std::span<double, kLpcCoefficientSlots> a,
                     int p, double r0) {
  p = std::clamp(p, 1, kMaxLpcOrder);
  LpcMatrix l{};  // unit lower triangle below the diagonal
  LpcVector d{};
  for (int j = 1; j <= p; ++j) {
    double dj = phi[j][j];
    for (int k = 1; k < j; ++k) dj -= l[j][k] * l[j][k] * d[k];
    d[j] = dj;
    for (int i = j + 1; i <= p; ++i) {
      double v = phi[i][j];
      for (int k = 1; k < j; ++k) v -= l[i][k] * l[j][k] * d[k];
      l[i][j] = dj != 0.0 ? v / dj : v;
    }
  }
  LpcVector y{};
  for (int i = 1; i <= p; ++i) {
    double v = psi[i];
    for (int k = 1; k < i; ++k) v -= l[i][k] * y[k];
    y[i] = v;
  }
  for (int i = 1; i <= p; ++i) d[i] = std::max(d[i], kLpcDiagonalFloor);
  std::fill(a.begin(), a.end(), 0.0);
  for (int i = p; i >= 1; --i) {
    double v = y[i] / d[i];
    for (int j = i + 1; j <= p; ++j) v -= l[j][i] * a[j];
    a[i] = v;
  }
  double e = r0;
  for (int k = 1; k <= p; ++k) e -= y[k] * y[k] / d[k];
  return std::max(e, 0.0);
}

LpcModel LpcCovariance(std::span<const double> x, int frame_length, int p) {
  p = std::clamp(p, 1, kMaxLpcOrder);
  const int n_last = std::min<int64_t>(frame_length, static_cast<int64_t>(x.size()) + 1) - 2;
  LpcModel model;
  model.order = p;
  if (n_last < p) return model;  // no term in the interval: a = 0, E = 0

  LpcMatrix phi{};
  LpcVector psi{};
  const int terms = n_last - p + 1;
  const double* head = x.data() + p;  // x[n] for n = p … N−2
  const double r0 = Dot(head, head, terms);
  for (int k = 1; k <= p; ++k) {
    const auto [to_now, to_previous] = DotPair(head, head - 1, head - k, terms);
    psi[k] = to_now;
    phi[1][k] = to_previous;
  }
  for (int i = 1; i < p; ++i) {
    for (int k = i; k < p; ++k) {
      phi[i + 1][k + 1] = phi[i][k] + x[p - 1 - i] * x[p - 1 - k] - x[n_last - i] * x[n_last - k];
    }
  }
  for (int i = 1; i <= p; ++i) {
    for (int k = 1; k < i; ++k) phi[i][k] = phi[k][i];
  }
  model.error = CholeskySolve(phi, psi, model.a, p, r0);
  return model;
}

int LpcOrderFor(int requested_order, int sample_rate) {
  int p = requested_order;
  if (p > kLowRateOrderLimit && sample_rate < kLowRateBelow) p = kLowRateOrderLimit;
  if (sample_rate >= kHighRateFrom) p = kMaxLpcOrder;
  return std::clamp(p, 1, kMaxLpcOrder);
}

int LpcFloorDb(int flag, int amplitude_peak, int sample_rate) {
  if (flag != 1 || sample_rate <= 0) return kFlatFloorDb;
  return static_cast<int>(int64_t{amplitude_peak} * 8 / sample_rate) + kPeakFloorBaseDb;
}

LpcModel LpcSpectrum(const SpectralContext& context, Samples signal, std::span<double, kSpectrumBins> out,
                     int frame_length, int start, int flag, int requested_order) {
  const int n = std::clamp(frame_length, 0, kSpectrumFrameSize);
  const int p = LpcOrderFor(requested_order, context.sample_rate);
  const double alpha = PreEmphasisFor(flag);
  std::array<double, kSpectrumFrameSize + kLpcExtraSamples> x;  // the first n + 16 are filled and read
  for (int i = 0; i < n + kLpcExtraSamples; ++i) {
    x[i] = FrameSample(signal, int64_t{start} + i + 1) - alpha * FrameSample(signal, int64_t{start} + i);
  }
  LpcModel model = LpcCovariance(std::span<const double>(x.data(), n + kLpcExtraSamples), n, p);

  std::array<double, kSpectrumFrameSize> y{};
  y[0] = 1.0;
  for (int i = 1; i <= model.order; ++i) y[i] = -model.a[i];
  std::array<Complex, kSpectrumFrameSize> inverse;
  RealFft(y.data(), inverse.data(), kSpectrumFrameSize);

  const double g = model.error + 1.0;
  const int floor_db = LpcFloorDb(flag, context.amplitude_peak, context.sample_rate);
  std::array<double, kSpectrumBins> model_power;
  for (int k = 0; k < kSpectrumBins; ++k) {
    const double power = inverse[k].re * inverse[k].re + inverse[k].im * inverse[k].im;
    model_power[k] = g / std::max(power, kMinInversePower);
  }
  PowerToDb(model_power, out, floor_db);
  return model;
}

}  // namespace voxtrel
