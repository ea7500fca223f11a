#include "cli/cli_signal.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "workspace/view_freq_pitch.h"
#include "workspace/view_pitch.h"
#include "workspace/workspace.h"
#include "cli/cli_command.h"
#include "cli/cli_sound.h"
#include "dsp/fft.h"
#include "dsp/freq_pitch.h"
#include "dsp/pitch_extractor.h"
#include "sound/sound_file_reader.h"

namespace voxtrel::cli {
namespace {

// A long signal is cut into views that each own kOwnedSeconds and reach kViewMarginSeconds further on both
// sides, within the window's screen of (ClientWidth − 20) 10-ms frames; views start on whole seconds, so
// that their frames lie on one 10-ms grid.
constexpr int kOwnedSeconds = 10;
constexpr int kViewMarginSeconds = 1;
constexpr int kFramesPerSecond = 100;
constexpr int kCepstrumFramesPerSecond = 28;  // the cepstrum frame is SampleRate/28 samples

// The view reaches beyond the owned seconds. Owned ranges adjoin without overlapping, so a frame
// found in two views is kept from one only.
struct PieceOfSignal {
  ViewPitchRequest view;
  double own_from = 0.0, own_to = 0.0;  // seconds: the frames taken from this view
};

std::vector<PieceOfSignal> Pieces(const BatchSignal& s, double from, double to) {
  std::vector<PieceOfSignal> pieces;
  const int64_t count = static_cast<int64_t>(s.samples.size());
  const int32_t rate = s.sample_rate;
  ViewPitchRequest view;
  view.signal = s.samples;
  view.sample_rate = rate;
  view.time_scale = DefaultTimeScale;
  view.client_width = MaxClientWidth;
  const int64_t screen = int64_t{MaxClientWidth - LeftMargin} * rate / DefaultTimeScale;
  const double duration = static_cast<double>(count) / rate;
  // One view serves the whole signal here whatever `from` and `to` say; Wanted drops the unwanted
  // frames later.
  if (count <= screen) {
    view.view_start = 0;
    view.view_length = static_cast<int32_t>(count);
    pieces.push_back({view, 0.0, duration + 1.0});
    return pieces;
  }
  for (int64_t k = 0; int64_t{k} * kOwnedSeconds < duration; ++k) {
    const double own_from = static_cast<double>(k * kOwnedSeconds);
    const bool last = (k + 1) * kOwnedSeconds >= duration;
    // The last piece owns a second past the end, so that the half-open test in Wanted cannot lose
    // a frame centred at the very end. A 25 s file gives 0 to 10, 10 to 20 and 20 to 26.
    const double own_to = last ? duration + 1.0 : own_from + kOwnedSeconds;
    if (own_to <= from || (to >= 0.0 && own_from >= to)) continue;
    // At 8000 Hz, k = 2 owns 20 to 30 s and reads samples 152000 to 248000, that is 19 to 31 s,
    // clipped to the signal.
    const int64_t first = std::max<int64_t>(0, (k * kOwnedSeconds - kViewMarginSeconds) * int64_t{rate});
    const int64_t end = std::min<int64_t>(count, ((k + 1) * kOwnedSeconds + kViewMarginSeconds) * int64_t{rate});
    view.view_start = static_cast<int32_t>(first);
    view.view_length = static_cast<int32_t>(end - first);
    pieces.push_back({view, own_from, own_to});
  }
  return pieces;
}

// The processors this process may run on (taskset, cgroups), not all the machine has: more threads than
// that only take turns.
unsigned UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // Zero tells the caller that the count could not be read; a successful call gives at least 1.
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return 0;
  return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
}

// Both ranges include their start and exclude their end: a frame at exactly 10.0 s belongs to the
// piece that starts there. A negative `to` sets no upper limit.
bool Wanted(double t, const PieceOfSignal& p, double from, double to) {
  return t >= p.own_from && t < p.own_to && t >= from && (to < 0.0 || t < to);
}

}  // namespace

std::optional<int> ParseChannel(const std::string& text) {
  if (text == "1") return 1;
  if (text == "2") return 2;
  return std::nullopt;
}

int OpenBatchSignal(const std::string& path, int channel, BatchSignal& out, std::ostream& err) {
  LoadedSound sound = ReadWholeChannel(path, channel == 0 ? 1 : channel);
  if (!IsLoaded(sound.result)) return ReportRefusal(sound, err, path);
  if (channel == 2 && sound.channels < 2) {
    err << "voxtrel-cli: '" << path << "' has one channel; --channel 2 needs a two-channel file\n";
    return kExitRefused;
  }
  if (channel == 0 && sound.channels == 2) {
    err << "voxtrel-cli: note: '" << path << "' has two channels; channel 1 is analysed (--channel 2 for the "
           "other)\n";
  }
  out.path = path;
  out.sample_rate = sound.sample_rate;
  out.channels = sound.channels;
  out.channel = channel == 0 ? 1 : channel;
  out.samples = std::move(sound.channel1);
  // As every open leaves them (the store's lead).
  std::fill_n(out.samples.begin(), std::min<size_t>(out.samples.size(), ClearedLeadSamples), int16_t{0});
  out.pitch_loaded = sound.pitch_loaded;
  out.stored_pitch = std::move(sound.pitch);
  return 0;
}

int CheckAnalysisRate(const BatchSignal& signal, const std::string& command, std::ostream& err) {
  if (signal.sample_rate >= kLowestAnalysisRate) return 0;
  err << "voxtrel-cli " << command << ": '" << signal.path << "' is sampled at " << signal.sample_rate
      << " Hz; the analyses need at least " << kLowestAnalysisRate << " Hz\n";
  return kExitRefused;
}

PitchFrames WholeSignalPitch(const BatchSignal& s, PitchMethod method, double from, double to) {
  PitchFrames frames;
  const int32_t rate = s.sample_rate;
  if (rate <= 0 || s.samples.empty()) return frames;
  const std::vector<PieceOfSignal> pieces = Pieces(s, from, to);
  // Done once, before the tasks start, rather than by each of them.
  if (method == PitchMethod::kFrequency) InitSpectralTables();
  struct Result {
    ViewPitchResult fast;
    ViewFreqPitchResult freq;
  };
  // Sized before the tasks run, so that each writes to its own slot and the vector never moves
  // under them. The order in which tasks finish does not matter.
  std::vector<Result> results(pieces.size());
  PitchExtractor extractor;
  RunViewTasks(
      pieces.size(), UsableProcessors(),
      [&](size_t t, PitchExtractor& own) {
        // Needed for both methods, since the frequency method takes the fast track as an input.
        results[t].fast = ExtractViewPitch(pieces[t].view, own);
        if (method == PitchMethod::kFrequency) {
          results[t].freq =
              ViewFrequencyPitch(pieces[t].view, results[t].fast.pitch_track, ViewAmplitudePeak(pieces[t].view));
        }
      },
      extractor);

  const int d = PitchDecimation(rate);
  const int32_t work_rate = rate / d;
  const int fd = FreqPitchDecimation(rate);
  const int32_t analysis_rate = rate / fd;
  // Counted in decimated samples, hence the multiplication by fd when times are computed. At 8000
  // Hz with fd = 1 it is 285 before the cap, which puts the centre 142.5 samples after the frame's
  // start.
  const int cepstrum_frame = std::min((rate / kCepstrumFramesPerSecond) / fd, kSpectrumFrameSize);
  for (size_t k = 0; k < pieces.size(); ++k) {
    const PieceOfSignal& p = pieces[k];
    const double start = static_cast<double>(p.view.view_start);
    if (method == PitchMethod::kFast) {
      const ViewPitchResult& r = results[k].fast;
      for (size_t j = 0; j < r.pitch_track.size(); ++j) {
        const int64_t window_start = static_cast<int64_t>(std::floor(work_rate * static_cast<double>(j) * 0.01));
        // Goes from decimated samples back to the file's own. At 8000 Hz with d = 1, frame 150 of
        // a view starting at 72000 has window_start 12000, so t = (72000 + 12080) / 8000 = 10.51
        // s.
        const double t = (start + d * static_cast<double>(window_start + work_rate / kFramesPerSecond)) / rate;
        if (!Wanted(t, p, from, to)) continue;
        frames.time.push_back(t);
        frames.period.push_back(r.pitch_track[j]);
        frames.raw.push_back(r.raw_track[j]);
      }
    } else {
      const ViewFreqPitchResult& r = results[k].freq;
      for (size_t i = 0; i < r.periods.size(); ++i) {
        const int64_t at = static_cast<int64_t>(std::floor(static_cast<double>(i) * analysis_rate * 0.01));
        const double t = (start + fd * static_cast<double>(at) + fd * cepstrum_frame / 2.0) / rate;
        if (!Wanted(t, p, from, to)) continue;
        frames.time.push_back(t);
        frames.period.push_back(r.periods[i]);
        frames.raw.push_back(r.periods[i]);
      }
    }
  }
  return frames;
}

std::vector<float> FastPitchByFrame(const BatchSignal& s) {
  const PitchFrames f = WholeSignalPitch(s, PitchMethod::kFast);
  // Two spare entries cover the rounding at the end: 16000 samples at 8000 Hz give 202. Entries
  // that no frame reaches stay 0, which reads as unvoiced.
  const size_t columns = s.sample_rate > 0 ? s.samples.size() * kFramesPerSecond / s.sample_rate + 2 : 0;
  std::vector<float> byframe(columns, 0.0f);
  for (size_t i = 0; i < f.time.size(); ++i) {
    // Takes off the 10 ms by which a fast frame's centre follows its start: 10.51 s gives entry
    // 1050. Rounding absorbs the small shifts left by whole-sample window starts.
    const long g = std::lround((f.time[i] - 1.0 / kFramesPerSecond) * kFramesPerSecond);
    if (g >= 0 && static_cast<size_t>(g) < byframe.size()) byframe[static_cast<size_t>(g)] = f.period[i];
  }
  return byframe;
}

}  // namespace voxtrel::cli
