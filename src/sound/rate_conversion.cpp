#include "sound/rate_conversion.h"

#include <algorithm>
#include <cmath>

#include "dsp/fir_filter.h"

namespace voxtrel {

namespace {

int16_t Saturate(double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); }

// y[k] = Σ taps[M + n] · x[k + n] for k = 0 ... out.size() − 1, x outside the signal being zero, summed in
// single precision (four sums side by side per vector instruction; the error stays near 0.01). The taps are
// symmetric, so each pair of samples shares one product; outputs go in blocks with the taps outermost, so
// the sums of a block run side by side.
void LowPass(std::span<const int16_t> x, std::span<const double> taps, std::span<double> out) {
  const int32_t m = static_cast<int32_t>(taps.size() / 2);
  const int64_t n_out = static_cast<int64_t>(out.size());
  std::vector<float> padded(static_cast<size_t>(n_out + 2 * m), 0.0f);
  const size_t n_in = std::min<size_t>(x.size(), static_cast<size_t>(n_out + m));
  std::copy_n(x.begin(), n_in, padded.begin() + m);
  // The last block is padded to a whole one, so that every block has the fixed trip count that the
  // compiler turns into vector code.
  constexpr int64_t kBlock = 256;
  padded.resize(padded.size() + kBlock, 0.0f);
  float acc[kBlock];
  for (int64_t b = 0; b < n_out; b += kBlock) {
    const float* centre = padded.data() + m + b;
    for (int64_t j = 0; j < kBlock; ++j) acc[j] = static_cast<float>(taps[m]) * centre[j];
    for (int32_t k = 1; k <= m; ++k) {
      const float t = static_cast<float>(taps[m + k]);
      const float* before = centre - k;
      const float* after = centre + k;
      for (int64_t j = 0; j < kBlock; ++j) acc[j] += t * (before[j] + after[j]);
    }
    std::copy_n(acc, std::min(kBlock, n_out - b), out.begin() + b);
  }
}

}  // namespace

AntiAliasFilter AntiAliasFilterFor(int32_t source_rate, int32_t target_rate) {
  AntiAliasFilter f;
  f.cutoff_hz = static_cast<int>(kAntiAliasCutoffRatio * target_rate);
  const double edge_hz = target_rate / 2.0 - f.cutoff_hz;
  f.half_length = std::max(1, static_cast<int>(std::ceil(kAntiAliasEdgeCycles * source_rate / edge_hz)));
  return f;
}

int32_t ConvertedSampleCount(int32_t count, int32_t source_rate, int32_t target_rate) {
  if (count <= 0 || source_rate <= 0 || target_rate <= 0) return 0;
  const double q = static_cast<double>(target_rate) / source_rate;
  const auto n = static_cast<int64_t>(count * q);
  return static_cast<int32_t>(std::max<int64_t>(n - 1, 0));
}

std::vector<int16_t> ConvertSampleRate(std::span<const int16_t> samples, int32_t source_rate,
                                       int32_t target_rate) {
  if (target_rate <= 0 || source_rate <= target_rate) return {samples.begin(), samples.end()};
  const int32_t count = static_cast<int32_t>(samples.size());
  const int32_t kept = ConvertedSampleCount(count, source_rate, target_rate);
  std::vector<int16_t> out(static_cast<size_t>(kept));
  if (kept == 0) return out;

  const AntiAliasFilter design = AntiAliasFilterFor(source_rate, target_rate);
  std::vector<double> taps(static_cast<size_t>(2 * design.half_length + 1));
  DesignFir(design.cutoff_hz, kAntiAliasShape, design.half_length, /*highpass=*/false, source_rate, taps);
  // The interpolation reads up to two samples past the last one it starts from, which is below count.
  std::vector<double> y(static_cast<size_t>(count) + 2);
  LowPass(samples, taps, y);

  const double q = static_cast<double>(target_rate) / source_rate;
  out[0] = Saturate(y[0]);
  for (int32_t j = 1; j < kept; ++j) {
    const double t = j / q;
    const auto i = static_cast<int64_t>(std::floor(t));
    const double d = t - static_cast<double>(i + 1);
    const double u = y[i], v = y[i + 1], w = y[i + 2];
    out[j] = Saturate(v + d * (w - u) / 2 + d * d * ((u + w) / 2 - v));
  }
  return out;
}

}  // namespace voxtrel
