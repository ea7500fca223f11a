/*
 * Runs the spectrum of a single frame and the formant measurement on top of the settings each
 * command has. SpectrumOfFrame turns a kind into a command, builds that command's window and
 * passes both to one of three spectrum routines. FormantFrames prepares its filter once and then
 * measures frame after frame. FormantTrack and FormantsOfFrame both go through it, so a track
 * column and a single frame with the same start give the same formants.
 */
#include "dsp/frame_analyses.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "dsp/fir_filter.h"

#include "dsp/cepstrum.h"
#include "dsp/frame_spectrum.h"
#include "dsp/lpc.h"
#include "dsp/spectrum_settings.h"
#include "dsp/window_shapes.h"

namespace voxtrel {

namespace {
constexpr int kLpcOrder = 16;
constexpr int kPreEmphasisFlag = 1;
// The low-pass before a formant frame is decimated: its cutoff a share of the decimated rate's Nyquist
// frequency, so that the band the LPC sees ends in the stop band rather than in aliases; half length
// kFormantAntiAliasLobes·D taps, Hamming-shaped.
constexpr double kFormantAntiAliasShare = 0.9;
constexpr int kFormantAntiAliasLobes = 4;
constexpr double kFormantAntiAliasShape = 0.54;
// The LPC spectrum reads the frame and 17 samples past it (16 extra, one more for the pre-emphasis).
constexpr int kLpcReadsPastFrame = 17;

// The lookup result is dereferenced directly, so the command must be one that FindSpectrumSettings
// knows.
SpectrumSettings SettingsOf(int command, int sample_rate) {
  return ResolveSpectrumSettings(*FindSpectrumSettings(command), sample_rate, 0.0);
}
}  // namespace

int CommandForKind(SpectrumKind kind) {
  switch (kind) {
    case SpectrumKind::kFrame: return kNarrowBandCommand;
    case SpectrumKind::kLpc: return kLpcSpectrumCommand;
    case SpectrumKind::kCepstrum: return kCepstrumCommand;
    case SpectrumKind::kHomomorphic: return kHomomorphicCommand;
  }
  return kNarrowBandCommand;
}

FrameSpectrum SpectrumOfFrame(SpectrumKind kind, Samples signal, int sample_rate, int amplitude_peak, int start) {
  const SpectrumSettings settings = SettingsOf(CommandForKind(kind), sample_rate);
  AnalysisWindow window{};
  BuildWindow(settings.frame_length, settings.window_p, window);
  SpectralContext context;
  context.sample_rate = sample_rate;
  // The context only points at the local window, so it must not outlive this call.
  context.window = &window;
  context.amplitude_peak = amplitude_peak;

  FrameSpectrum result;
  result.frame_length = settings.frame_length;
  result.count = kSpectrumBins;
  // The bins are a view of the start of result.values, so the spectrum routines write straight
  // into the result. The cepstrum case fills the whole array instead and therefore changes the
  // count.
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

// The product is formed in 64 bits before the division, so long signals do not overflow and
// rounding does not build up from column to column.
int64_t ColumnStart(int64_t column, int sample_rate) { return column * sample_rate / kTrackColumnsPerSecond; }

int FormantDecimation(int sample_rate) {
  if (sample_rate <= kHighestFormantRate) return 1;
  // Rounds up so that the reduced rate stays within the limit: 48000 gives 70049 / 22050 = 3 and
  // so 16000 Hz, while 44100 gives 2.
  return (sample_rate + kHighestFormantRate - 1) / kHighestFormantRate;
}

FormantFrames::FormantFrames(Samples signal, int sample_rate, int amplitude_peak)
    : signal_(signal), decimation_(FormantDecimation(sample_rate)), rate_(sample_rate / decimation_) {
  // The settings are taken at the reduced rate, because the frame length counts decimated samples.
  settings_ = SettingsOf(kFormantsCommand, rate_);
  context_.sample_rate = rate_;  // the LPC spectrum reads no window
  context_.amplitude_peak = amplitude_peak;
  if (decimation_ > 1) {
    // At 48000 Hz the factor 3 gives a half length of 12, hence 25 taps, and a cutoff of 0.9 ·
    // 16000 / 2 = 7200 Hz.
    half_ = kFormantAntiAliasLobes * decimation_;
    taps_.assign(static_cast<size_t>(2 * half_ + 1), 0.0);
    DesignFir(static_cast<int>(kFormantAntiAliasShare * rate_ / 2), kFormantAntiAliasShape, half_, false,
              sample_rate, taps_);
    frame_.resize(static_cast<size_t>(settings_.frame_length + kLpcReadsPastFrame));
  }
}

Formants FormantFrames::At(int64_t start) {
  std::array<double, kSpectrumBins> spectrum{};
  if (decimation_ == 1) {
    LpcSpectrum(context_, signal_, spectrum, settings_.frame_length, static_cast<int>(start), kPreEmphasisFlag,
                kLpcOrder);
    return PickFormants(spectrum, rate_);
  }
  const int64_t size = static_cast<int64_t>(signal_.size());
  // The start is rounded down to a multiple of the factor, so with a factor of 3 a start of 100
  // reads from sample 99.
  const int64_t first = start / decimation_;
  for (size_t i = 0; i < frame_.size(); ++i) {
    const int64_t centre = (first + static_cast<int64_t>(i)) * decimation_;
    double sum = 0.0;
    // Only the kept samples are filtered, each centred on its own input position, so the filter
    // adds no delay. Taps that fall outside the signal are skipped, which counts those samples as
    // zeros.
    for (int64_t k = std::max<int64_t>(centre - half_, 0); k <= std::min<int64_t>(centre + half_, size - 1); ++k) {
      sum += taps_[static_cast<size_t>(k - centre + half_)] * signal_[static_cast<size_t>(k)];
    }
    frame_[i] = static_cast<int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
  }
  LpcSpectrum(context_, frame_, spectrum, settings_.frame_length, 0, kPreEmphasisFlag, kLpcOrder);
  return PickFormants(spectrum, rate_);
}

std::vector<Formants> FormantTrack(Samples signal, int sample_rate, int amplitude_peak, int first_column,
                                   int count) {
  // One object serves all columns, so the filter is designed once; a count of zero or less gives
  // an empty track.
  FormantFrames frames(signal, sample_rate, amplitude_peak);
  std::vector<Formants> track;
  track.reserve(count > 0 ? count : 0);
  for (int c = 0; c < count; ++c) track.push_back(frames.At(ColumnStart(int64_t{first_column} + c, sample_rate)));
  return track;
}

Formants FormantsOfFrame(Samples signal, int sample_rate, int amplitude_peak, int start) {
  return FormantFrames(signal, sample_rate, amplitude_peak).At(start);
}

}  // namespace voxtrel
