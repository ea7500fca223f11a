#pragma once
// The label editor's spectrogram band computed the plain way, for tests that compare the band (and its
// picture) with it: the whole visible stretch copied and low-passed, then one LPC spectrum per column read
// from the copy.

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "dsp/fir_filter.h"
#include "dsp/formants.h"
#include "dsp/lpc.h"
#include "dsp/window_shapes.h"
#include "labels/label_spectrogram.h"
#include "labels/label_view.h"

namespace voxtrel::labels::testing {

inline LabelSpectrogram PlainLabelBand(std::span<const int16_t> signal, int32_t rate, int peak, double view_spp, int32_t first,
                           int width) {
  LabelSpectrogram out;
  const double spp = std::max(view_spp, kSpectrogramMinSpp);
  out.first_sample = ClampFirstSample(first, width, spp, static_cast<int32_t>(signal.size()));
  const auto span = static_cast<int64_t>(std::trunc(VisibleWidth(width) * spp));
  out.samples_per_pixel = spp;
  out.end_sample = static_cast<int32_t>(out.first_sample + span);
  const auto copied = static_cast<size_t>(std::clamp<int64_t>(span, 0, static_cast<int64_t>(signal.size()) - out.first_sample));
  std::vector<int16_t> aux(signal.begin() + out.first_sample, signal.begin() + out.first_sample + copied);
  std::vector<double> taps(15);
  DesignFir(4000, 0.92, 7, false, rate, taps);
  FirFilterSamples(taps, static_cast<int32_t>(aux.size()), 0, aux);
  AnalysisWindow window{};
  const int frame = rate / 40;
  BuildWindow(std::min(frame, kAnalysisWindowSize), kRectangularWindow, window);
  SpectralContext context;
  context.sample_rate = rate;
  context.window = &window;
  context.amplitude_peak = peak;
  for (int j = 0; j <= width - 42; ++j) {
    const auto offset = static_cast<int64_t>(std::trunc(j * spp));
    if (offset >= static_cast<int64_t>(aux.size())) break;
    std::array<double, kSpectrumBins> bins{};
    LpcSpectrum(context, aux, bins, frame, static_cast<int>(offset), 1, 14);
    const Formants f = PickFormants(bins, rate);
    LabelSpectrogramColumn col;
    for (int k = 0; k < kSpectrogramBandRows; ++k) {
      const double v = std::max(bins[2 * k], 0.0) + std::max(bins[2 * k + 1], 0.0);
      col.level[k] = static_cast<uint8_t>(std::clamp(255.0 - std::trunc(2 * v), 0.0, 255.0));
    }
    col.peak_count = std::min(f.count, 3);
    for (int p = 0; p < col.peak_count; ++p) col.peak_hz[p] = f.frequency[p];
    out.columns.push_back(col);
  }
  return out;
}

}  // namespace voxtrel::labels::testing
