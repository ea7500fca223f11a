/*
 * Turns the visible stretch of a signal into one column of grey levels and formant peaks per
 * pixel. The stretch is clamped and copied, the copy is low-passed, and frames one pixel step
 * apart are taken from it, so the caller's samples stay unfiltered. One spectrum buffer serves all
 * columns, so each column is read out before the next analysis.
 */
#include "labels/label_spectrogram.h"

#include <algorithm>
#include <cmath>

#include "dsp/fir_filter.h"
#include "dsp/formants.h"
#include "dsp/lpc.h"
#include "dsp/window_shapes.h"
#include "labels/label_view.h"

namespace voxtrel::labels {

LabelSpectrogram ComputeLabelSpectrogram(std::span<const int16_t> signal, int32_t sample_rate, int amplitude_peak,
                                         double view_samples_per_pixel, int32_t first_sample, int client_width) {
  LabelSpectrogram out;
  const int32_t count = static_cast<int32_t>(signal.size());
  const double spp = std::max(view_samples_per_pixel, kSpectrogramMinSpp);
  out.samples_per_pixel = spp;
  out.first_sample = ClampFirstSample(first_sample, client_width, spp, count);
  const int n = std::max(0, VisibleWidth(client_width));
  // With a client width of 840 and 25 samples per pixel, n is 800 and the span 20000. end_sample
  // follows this span, so it lies past the signal's end when the signal is shorter than the span.
  const auto span = static_cast<int64_t>(std::trunc(n * spp));
  out.end_sample = static_cast<int32_t>(out.first_sample + span);
  // Scale and range are already set here, so the result is still usable for them, with no columns.
  if (sample_rate <= 0) return out;
  const auto copied = static_cast<size_t>(std::clamp<int64_t>(span, 0, count - out.first_sample));
  std::vector<int16_t> aux(signal.begin() + out.first_sample, signal.begin() + out.first_sample + copied);
  std::vector<double> taps(2 * kSpectrogramLowPassHalfTaps + 1);
  if (DesignFir(kSpectrogramLowPassHz, kSpectrogramLowPassShape, kSpectrogramLowPassHalfTaps, false, sample_rate,
                taps)) {
    FirFilterSamples(taps, static_cast<int32_t>(aux.size()), 0, aux);
  }
  AnalysisWindow window{};
  const int frame = sample_rate / kSpectrogramFramesPerSecond;
  BuildWindow(std::min(frame, kAnalysisWindowSize), kRectangularWindow, window);
  SpectralContext context;
  context.sample_rate = sample_rate;
  context.window = &window;
  context.amplitude_peak = amplitude_peak;
  std::array<double, kSpectrumBins> bins{};
  for (int j = 0; j <= client_width - 42; ++j) {
    const auto offset = static_cast<int64_t>(std::trunc(j * spp));
    if (offset >= static_cast<int64_t>(aux.size())) break;
    LpcSpectrum(context, aux, bins, frame, static_cast<int>(offset), 1, kLabelLpcOrder);
    // The peaks are picked before the loop below raises negative values to 0, which would flatten
    // the parts of the curve under zero.
    const Formants f = PickFormants(bins, sample_rate);
    LabelSpectrogramColumn col;
    for (double& v : bins) v = std::max(v, 0.0);
    for (int k = 0; k < kSpectrogramBandRows; ++k) {
      // A pair summing to 50 gives level 155; sums of 127.5 and more end at 0.
      const double v = bins[2 * k] + bins[2 * k + 1];
      col.level[static_cast<size_t>(k)] = static_cast<uint8_t>(std::clamp(255.0 - std::trunc(2 * v), 0.0, 255.0));
    }
    col.peak_count = std::min(f.count, kSpectrogramPeaks);
    for (int p = 0; p < col.peak_count; ++p) col.peak_hz[static_cast<size_t>(p)] = f.frequency[static_cast<size_t>(p)];
    out.columns.push_back(col);
  }
  return out;
}

}  // namespace voxtrel::labels
