/*
 * Runs the vowel measurement along a stretch of sound, either as coloured chart points for a
 * selection or as spectra and formants for the view. Both ways low-pass the whole stretch once,
 * with a tail for the last frames, and then step through that copy by offsets counted from its
 * start. The selection's frames pass through the point measurement with its bandwidth rule and
 * acceptance test, while the view's frames take the formants as picked.
 */
#include "vowel/segment_series.h"

#include <algorithm>

#include "dsp/fft.h"
#include "dsp/formants.h"
#include "dsp/lpc.h"
#include "dsp/spectral_context.h"

namespace voxtrel::vowel {

namespace {
constexpr int kColourMax = 255;
constexpr int kFrameDivisor = 40;
constexpr int kFrameReach = kSpectrumFrameSize + 18;  // samples the last frame may read past its start
constexpr int kPreEmphasisFlag = 1;
}  // namespace

int SeriesColour(int j, int n) {
  if (n <= 0) return 0;
  // The product is made in 64 bits, as 255·j could overflow an int for a large j.
  return std::clamp(static_cast<int>(int64_t{kColourMax} * j / n), 0, kColourMax);
}

std::vector<SeriesFrame> SegmentSeries(std::span<const int16_t> signal, int32_t sel_start, int32_t sel_end,
                                       int sample_rate, int amplitude_peak) {
  std::vector<SeriesFrame> out;
  const int64_t length = int64_t{sel_end} - sel_start;
  const int step = sample_rate / kSeriesFramesPerSecond;
  if (length <= 0 || step <= 0) return out;
  // The loop below can run n + 1 times. With 1000 samples and a step of 160, n is 6 and the
  // offsets 0 … 960 make seven frames, the last with q = 255; with 960 samples there are six and q
  // ends at 212.
  const int n = static_cast<int>(length / step);
  const std::vector<int16_t> filtered =
      LowPassedStretch(signal, sel_start, static_cast<int32_t>(length) + kFrameReach, sample_rate);
  for (int64_t offset = 0, j = 0; offset < length; offset += step, ++j) {
    SeriesFrame f;
    f.offset = static_cast<int32_t>(offset);
    f.formants = MeasureFiltered(filtered, offset, sample_rate, amplitude_peak);
    // Rejected frames stay in the series with their flag false, so a reader must test it.
    f.accepted = Accepted(f.formants);
    f.position = SegmentChartPosition(f.formants.f1(), f.formants.f2());
    f.q = SeriesColour(static_cast<int>(j), n);
    out.push_back(f);
  }
  return out;
}

ViewFrames AnalyseViewFrames(std::span<const int16_t> signal, int32_t view_start, int32_t view_length,
                             int sample_rate, int amplitude_peak) {
  ViewFrames out;
  if (view_length <= 0 || sample_rate <= 0) return out;
  InitSpectralTables();
  // This step keeps its fraction, unlike the series above: at 11025 Hz it is 110.25, and frame 4
  // starts at 441.
  const double step = sample_rate * 0.01;
  const auto count = static_cast<int>(view_length / step);
  const int n = std::clamp(sample_rate / kFrameDivisor, 1, kSpectrumFrameSize);
  const std::vector<int16_t> filtered = LowPassedStretch(signal, view_start, view_length + kFrameReach, sample_rate);
  SpectralContext context;
  context.sample_rate = sample_rate;
  context.amplitude_peak = amplitude_peak;
  // Both vectors have one entry per frame under the same index. The resize also zeroes the
  // formants, which is what marks those not found.
  out.spectra.resize(static_cast<size_t>(count));
  out.formants.resize(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) {
    auto& spectrum = out.spectra[static_cast<size_t>(j)];
    LpcSpectrum(context, filtered, spectrum, n, static_cast<int>(j * step), kPreEmphasisFlag, kVowelLpcOrder);
    const Formants f = PickFormants(spectrum, sample_rate);
    for (int k = 0; k < 3 && k < f.count; ++k) out.formants[static_cast<size_t>(j)][static_cast<size_t>(k)] = f.frequency[k];
  }
  return out;
}

}  // namespace voxtrel::vowel
