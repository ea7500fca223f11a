#include "dsp/cepstrum.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "dsp/fft.h"
#include "dsp/fixed_frame.h"

namespace voxtrel {

namespace {
constexpr double kGainNumerator = 1500.0;
constexpr double kPreEmphasis = 0.95;
constexpr int kDecimateFrom = 22051;
constexpr int kLowRateBelow = 10000;
constexpr int kLowRateExtraFloorDb = 8;
constexpr int kCepstrumFloorDb = 20;
constexpr int kHomomorphicFloorDb = 30;
constexpr double kCepstrumLogScale = 10.0;
constexpr double kHomomorphicLogScale = 2.0;
constexpr double kCepstrumOutScale = 0.4;
constexpr double kHomomorphicOutScale = 1.25;
}  // namespace

void CepstralSpectrum(const SpectralContext& context, Samples signal, std::span<double, kCepstrumLength> out,
                      int frame_length, int start, int mode, int peak) {
  const int n = std::clamp(frame_length, 0, kSpectrumFrameSize);
  const int rate = context.sample_rate;
  const bool cepstrum = mode != kHomomorphicMode;
  const double g = peak > 0 ? kGainNumerator / peak : 0.0;
  const int step = cepstrum && rate >= kDecimateFrom ? 2 : 1;

  Frame x{};
  for (int i = 0; i < n; ++i) {
    const int64_t at = int64_t{start} + int64_t{step} * i;
    x[i] = (FrameSample(signal, at + 1) - kPreEmphasis * FrameSample(signal, at)) * g;
  }
  FrameTransform transform;
  TransformFrameFixed(x, context.window, transform);

  const int floor_db =
      (cepstrum ? kCepstrumFloorDb : kHomomorphicFloorDb) + (rate < kLowRateBelow ? kLowRateExtraFloorDb : 0);
  const double log_scale = cepstrum ? kCepstrumLogScale : kHomomorphicLogScale;
  std::array<double, kCepstrumLength> power;
  for (int k = 0; k < kCepstrumLength; ++k) power[k] = transform[k].re * transform[k].re + transform[k].im * transform[k].im;
  std::array<double, kCepstrumLength> level;
  PowerToDb(power, level, floor_db);
  std::array<Complex, kCepstrumLength> log_spectrum;
  for (int k = 0; k < kCepstrumLength; ++k) log_spectrum[k] = Complex(log_scale * level[k], 0.0);

  std::array<Complex, kCepstrumLength> c;
  if (cepstrum) {
    InverseFftFixed(log_spectrum.data(), c.data(), kCepstrumLength);
    std::array<double, kCepstrumLength / 2> modulus;
    Modulus(std::span<const Complex>(c.data(), modulus.size()), modulus);
    for (int q = 0; q < kCepstrumLength / 2; ++q) {
      out[q] = out[kCepstrumLength - 1 - q] = kCepstrumOutScale * modulus[q];
    }
    out[0] *= 0.5;
    return;
  }
  InverseFft(log_spectrum.data(), c.data(), kCepstrumLength);
  std::fill(c.begin() + kLifterLength, c.end(), Complex());
  c[0] = 0.5 * c[0];
  std::array<Complex, kCepstrumLength> smoothed;
  Fft(c.data(), smoothed.data(), kCepstrumLength);
  std::array<double, kSpectrumBins> modulus;
  Modulus(std::span<const Complex>(smoothed.data(), modulus.size()), modulus);
  for (int k = 0; k < kSpectrumBins; ++k) out[k] = kHomomorphicOutScale * modulus[k];
}

}  // namespace voxtrel
