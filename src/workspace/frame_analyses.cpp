/*
 * Computes the spectrum or the formants of single frames with the settings of a menu command.
 * SpectrumOfFrame turns the kind into a command code, resolves that command's settings for the
 * sample rate, builds the window and the context from them, then runs the matching analysis. The
 * two formant functions go through FormantFrames instead, and the track takes its frame positions
 * from ColumnStart.
 */
#include "workspace/frame_analyses.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "dsp/cepstrum.h"
#include "dsp/frame_spectrum.h"
#include "dsp/lpc.h"
#include "dsp/window_shapes.h"
#include "workspace/spectrum_settings.h"

namespace voxtrel {

namespace {
constexpr int kLpcOrder = 16;
constexpr int kPreEmphasisFlag = 1;
// The lookup result is dereferenced untested, so the command must have a settings entry.
SpectrumSettings SettingsOf(int command, int sample_rate) {
  return ResolveSpectrumSettings(*FindSpectrumSettings(command), sample_rate, 0.0);
}
}  // namespace

int CommandForKind(SpectrumKind kind) {
  switch (kind) {
    case SpectrumKind::kFrame:
      return kNarrowBandSpectrogram;
    case SpectrumKind::kLpc:
      return kLpcSpectrum;
    case SpectrumKind::kCepstrum:
      return kCepstrum;
    case SpectrumKind::kHomomorphic:
      return kHomomorphicSpectrum;
  }
  return kNarrowBandSpectrogram;
}

FrameSpectrum SpectrumOfFrame(SpectrumKind kind, Samples signal, int sample_rate, int amplitude_peak,
                              int start) {
  const SpectrumSettings settings = SettingsOf(CommandForKind(kind), sample_rate);
  AnalysisWindow window{};
  BuildWindow(settings.frame_length, settings.window_p, window);
  SpectralContext context;
  context.sample_rate = sample_rate;
  // The context holds only a pointer, so the window has to stay alive until the analysis below
  // returns.
  context.window = &window;
  context.amplitude_peak = amplitude_peak;

  FrameSpectrum result;
  result.frame_length = settings.frame_length;
  result.count = kSpectrumBins;
  // A view of the first kSpectrumBins values; the cepstral calls get the whole array, even where
  // count stays at kSpectrumBins.
  const std::span<double, kSpectrumBins> bins(result.values.data(), kSpectrumBins);
  const int n = settings.frame_length;
  switch (kind) {
    case SpectrumKind::kFrame:
      FrameSpectrumDb(context, signal, bins, n, start, kPreEmphasisFlag, amplitude_peak);
      break;
    case SpectrumKind::kLpc:
      LpcSpectrum(context, signal, bins, n, start, kPreEmphasisFlag, kLpcOrder);
      break;
    case SpectrumKind::kCepstrum:
      CepstralSpectrum(context, signal, result.values, n, start, kCepstrumMode, amplitude_peak);
      result.count = kCepstrumLength;
      break;
    case SpectrumKind::kHomomorphic:
      CepstralSpectrum(context, signal, result.values, n, start, kHomomorphicMode, amplitude_peak);
      break;
  }
  return result;
}

// Multiplying before dividing keeps columns from drifting: at 11025 Hz column 100 starts at 11025,
// whereas 100 steps of a truncated 110 would give 11000.
int64_t ColumnStart(int64_t column, int sample_rate) { return column * sample_rate / kTrackColumnsPerSecond; }


std::vector<Formants> FormantTrack(Samples signal, int sample_rate, int amplitude_peak, int first_column,
                                   int count) {
  FormantFrames frames(signal, sample_rate, amplitude_peak);
  std::vector<Formants> track;
  // A negative count would turn into a huge unsigned size and make reserve throw; it yields an
  // empty track instead.
  track.reserve(count > 0 ? count : 0);
  for (int c = 0; c < count; ++c) track.push_back(frames.At(ColumnStart(int64_t{first_column} + c, sample_rate)));
  return track;
}

Formants FormantsOfFrame(Samples signal, int sample_rate, int amplitude_peak, int start) {
  return FormantFrames(signal, sample_rate, amplitude_peak).At(start);
}

}  // namespace voxtrel
