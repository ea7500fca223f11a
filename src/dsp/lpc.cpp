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
// dependent additions.
double Dot(const double* a, const double* b, int n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

// Dot(a, c, n) and Dot(b, c, n) in one pass over c, each summed exactly as Dot sums it.
std::pair<double, double> DotPair(const double* a, const double* b, const double* c, int n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  double t0 = 0.0, t1 = 0.0, t2 = 0.0, t3 = 0.0;
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * c[i];
    s1 += a[i + 1] * c[i + 1];
    s2 += a[i + 2] * c[i + 2];
    s3 += a[i + 3] * c[i + 3];
    t0 += b[i] * c[i];
    t1 += b[i + 1] * c[i + 1];
    t2 += b[i + 2] * c[i + 2];
    t3 += b[i + 3] * c[i + 3];
  }
  for (; i < n; ++i) {
    s0 += a[i] * c[i];
    t0 += b[i] * c[i];
  }
  return {(s0 + s1) + (s2 + s3), (t0 + t1) + (t2 + t3)};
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
  for (int k = 0; k < kSpectrumBins; ++k) {
    const double power = inverse[k].re * inverse[k].re + inverse[k].im * inverse[k].im;
    out[k] = PowerToDb(g / std::max(power, kMinInversePower), floor_db);
  }
  return model;
}

}  // namespace voxtrel
