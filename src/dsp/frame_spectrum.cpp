#include "dsp/frame_spectrum.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "dsp/fft.h"
#include "dsp/fixed_frame.h"

namespace voxtrel {

namespace {
constexpr double kGainNumerator = 1500.0;
constexpr double kGainRateScale = 0.0001;
constexpr int kBoostColumnRate = 300;  // the boost compares columns 1/300 s apart
constexpr double kMinBoost = 1.0;
constexpr double kMaxBoost = 4.0;
}  // namespace

double OnsetBoost(const SpectralContext& context, int start) {
  if (context.sample_rate <= 0 || context.column_energy_db.empty()) return kMinBoost;
  const int64_t s = context.columns_per_second / kBoostColumnRate;
  int64_t j = (static_cast<int64_t>(start) - context.sel_start) * context.columns_per_second / context.sample_rate;
  // Below 300 columns per second s is 0, so a column is compared with itself and the boost stays
  // at 1.
  if (j < 1 || j < s) j = s;
  const auto columns = static_cast<int64_t>(context.column_energy_db.size());
  if (s < 0 || j >= columns) return kMinBoost;
  const int d = context.column_energy_db[j] - context.column_energy_db[j - s];
  // Half the rise in dB is the factor: a rise of 5 gives 2.5, and falls give 1.
  return std::clamp(d / 2.0, kMinBoost, kMaxBoost);
}

int FrameSpectrumFloorDb(int frame_length, int flag, int sample_rate) {
  if (flag != 1) return 26;
  return (frame_length < 151 ? 26 : 30) + (sample_rate < 10000 ? 8 : 0);
}

void FrameSpectrumDb(const SpectralContext& context, Samples signal, std::span<double, kSpectrumBins> out,
                     int frame_length, int start, int flag, int peak) {
  const int n = std::clamp(frame_length, 0, kSpectrumFrameSize);
  const int rate = context.sample_rate;
  double gain = 0.0;
  if (peak > 0 && rate > 0) {
    const double k = n <= rate / 100 ? OnsetBoost(context, start) : 1.0;
    gain = k * kGainNumerator / (peak * (rate * kGainRateScale));
  }
  const double alpha = PreEmphasisFor(flag);
  Frame x{};
  for (int i = 0; i < n; ++i) {
    x[i] = (FrameSample(signal, int64_t{start} + i + 1) - alpha * FrameSample(signal, int64_t{start} + i)) * gain;
  }
  FrameTransform transform;
  TransformFrameFixed(x, context.window, transform);
  const int floor_db = FrameSpectrumFloorDb(n, flag, rate);
  std::array<double, kSpectrumBins> power;
  for (int k = 0; k < kSpectrumBins; ++k) power[k] = transform[k].re * transform[k].re + transform[k].im * transform[k].im;
  PowerToDb(power, out, floor_db);
}

}  // namespace voxtrel
