#include "dsp/fir_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace voxtrel {
namespace {

// The value of pi the filter designs are defined with.
constexpr double kDesignPi = 3.14159265;
constexpr double kTapFloor = 0.00001;
// FirFilterBuffer runs this many windows past the end of the data it is asked to filter.
constexpr int32_t kBufferRunOn = 50;
// FilterSegment's peak ignores the last samples, where the filter runs into the end of the signal.
constexpr int32_t kPeakTail = 100;

// Toward zero, limited to the 16-bit range (the cast truncates; the limits keep it defined).
int32_t TruncateTo16(double v) { return static_cast<int32_t>(std::clamp(v, -32768.0, 32767.0)); }

}  // namespace

bool DesignFir(int fc, double shape, int half_length, bool highpass, int32_t sample_rate,
               std::span<double> out) {
  const int m = half_length;
  if (fc <= 0 || sample_rate <= 0 || m < 1 || out.size() < static_cast<size_t>(2 * m + 1)) return false;
  const double r = static_cast<double>(sample_rate) / (2.0 * fc);
  const double wc = kDesignPi / r;
  for (int n = 1; n <= m; ++n) {
    const double w = (shape + (1.0 - shape) * std::cos(n * kDesignPi / m)) / kDesignPi;
    double h;
    if (highpass) {
      const double sign = (n % 2 == 0) ? 1.0 : -1.0;
      h = w * sign * std::sin(n * (kDesignPi - wc)) / n;
    } else {
      h = w * std::sin(n * wc) / n;
    }
    if (std::fabs(h) < kTapFloor) h = 0.0;
    out[m - n] = h;
    out[m + n] = h;
  }
  out[m] = highpass ? (r - 1.0) / r : 1.0 / r;
  return true;
}

void FirFilterSamples(std::span<const double> taps, int32_t count, int32_t start, std::span<int16_t> samples) {
  const int32_t size = static_cast<int32_t>(samples.size());
  const int32_t len = static_cast<int32_t>(taps.size());
  const int32_t m = len / 2;
  const int32_t first = std::max<int32_t>(start, 0);
  const int32_t end = std::min<int64_t>(static_cast<int64_t>(start) + count, size);
  if (len == 0 || first >= end) return;
  // The sums read the samples as they were: keep a copy of the stretch and its M-sample margins.
  const int32_t copy_from = first - m;
  std::vector<int32_t> orig(static_cast<size_t>(end - first + 2 * m), 0);
  for (int32_t i = 0; i < static_cast<int32_t>(orig.size()); ++i) {
    const int32_t src = copy_from + i;
    if (src >= 0 && src < size) orig[i] = samples[src];
  }
  for (int32_t i = first; i < end; ++i) {
    double y = 0.0;
    const int32_t base = i - m - copy_from;
    for (int32_t k = 0; k < len; ++k) y += taps[k] * orig[base + k];
    samples[i] = static_cast<int16_t>(TruncateTo16(y));
  }
}

void FirFilterBuffer(std::span<const double> taps, int32_t n, int32_t margin, std::span<double> data) {
  const int64_t size = static_cast<int64_t>(data.size());
  const int32_t len = static_cast<int32_t>(taps.size());
  if (len == 0 || n < 0) return;
  const int32_t m = len / 2;
  const int64_t s = std::max(margin, len);
  auto at = [&](int64_t i) { return (i >= 0 && i < size) ? data[i] : 0.0; };
  for (int64_t j = s - m; j <= n + s + kBufferRunOn - 1; ++j) {
    const int64_t dst = j - m;
    if (dst >= size) break;
    double y = 0.0;
    for (int32_t k = 0; k < len; ++k) y += taps[k] * at(j - m + k);
    if (dst >= 0) data[dst] = y;
  }
  for (int64_t t = n; t >= 1; --t) {
    if (t + m < size && t < size) data[t + m] = data[t];
  }
}

int32_t FilterSegment(std::span<const double> taps, std::span<const int32_t> x, int32_t start, int32_t count,
                      std::span<int32_t> out) {
  const int64_t size = static_cast<int64_t>(x.size());
  const int32_t len = static_cast<int32_t>(taps.size());
  const int32_t two_m = len - 1;
  count = std::max<int32_t>(std::min<int64_t>(count, static_cast<int64_t>(out.size())), 0);
  // Near the start of the signal the filter's history is taken as silence.
  const int64_t readable_from = (start <= two_m) ? std::max<int64_t>(start, 0) : 0;
  // Outputs whose window lies wholly inside x take the plain sum; the others check every index.
  const int64_t first_inner = std::max<int64_t>(0, readable_from - (static_cast<int64_t>(start) - two_m));
  const int64_t last_inner = std::min<int64_t>(count, size - start);  // exclusive
  auto checked = [&](int32_t i) {
    double y = 0.0;
    const int64_t base = static_cast<int64_t>(start) + i - two_m;
    for (int32_t k = 0; k < len; ++k) {
      const int64_t idx = base + k;
      if (idx >= readable_from && idx < size) y += taps[k] * x[idx];
    }
    return y;
  };
  int32_t peak = 0;
  const int32_t peak_end = count - kPeakTail;
  auto emit = [&](int32_t i, double y) {
    const int32_t v = TruncateTo16(y);
    out[i] = v;
    if (i < peak_end) peak = std::max(peak, std::abs(v));
  };
  const int32_t inner_from = static_cast<int32_t>(std::min<int64_t>(first_inner, count));
  const int32_t inner_to = static_cast<int32_t>(std::max<int64_t>(last_inner, inner_from));
  for (int32_t i = 0; i < inner_from; ++i) emit(i, checked(i));
  // The inner stretch in blocks, tap by tap, so that the sums run side by side.
  constexpr int32_t kBlock = 256;
  double acc[kBlock];
  for (int32_t b = inner_from; b < inner_to; b += kBlock) {
    const int32_t n = std::min(kBlock, inner_to - b);
    const int32_t* w = x.data() + (static_cast<int64_t>(start) + b - two_m);
    if (n == kBlock) {
      // A whole block: fixed trip counts, which the compiler turns into vector code.
      for (int32_t j = 0; j < kBlock; ++j) acc[j] = 0.0;
      for (int32_t k = 0; k < len; ++k) {
        const double t = taps[k];
        const int32_t* wk = w + k;
        for (int32_t j = 0; j < kBlock; ++j) acc[j] += t * wk[j];
      }
    } else {
      for (int32_t j = 0; j < n; ++j) acc[j] = 0.0;
      for (int32_t k = 0; k < len; ++k) {
        const double t = taps[k];
        const int32_t* wk = w + k;
        for (int32_t j = 0; j < n; ++j) acc[j] += t * wk[j];
      }
    }
    for (int32_t j = 0; j < n; ++j) emit(b + j, acc[j]);
  }
  for (int32_t i = inner_to; i < count; ++i) emit(i, checked(i));
  return peak;
}

}  // namespace voxtrel
