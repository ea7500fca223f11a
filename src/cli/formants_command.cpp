// voxtrel-cli formants FILE --at S: the formants picked from the LPC spectrum of the frame starting at
// second S, as CSV "n,f_hz,b_hz" (up to 6 rows).
// voxtrel-cli formants FILE --track [--all] [--from S] [--to S]: one row
// "time_s,f1_hz,b1_hz,f2_hz,b2_hz,f3_hz,b3_hz,f4_hz,b4_hz" per 10-ms column of the whole file whose frame
// the fast pitch calls voiced (every column with --all), the time the centre of the formant frame; a formant
// not found leaves its two cells empty. --from/--to keep the frames whose centres lie in the stretch.
//
// Both use the formant view's settings (frame of SampleRate/40 samples, LPC order 16; above 22050 Hz on the
// low-passed, decimated signal) and the AmplitudePeak of the screen the main window would show the frame in.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_frames.h"
#include "cli/cli_signal.h"
#include "dsp/fft.h"
#include "workspace/command_codes.h"
#include "workspace/frame_analyses.h"
#include "workspace/spectrum_settings.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage =
    "formants FILE (--at SECONDS | --track [--all] [--from SECONDS] [--to SECONDS]) [--channel 1|2]";
constexpr const char* kHelp =
    "Formants from the LPC spectrum (order 16, frames of SampleRate/40 samples) as CSV.\n"
    "  --at SECONDS    the frame starting there: n,f_hz,b_hz, up to 6 rows\n"
    "  --track         one row per 10-ms frame: time_s (frame centre),f1_hz,b1_hz,...,f4_hz,b4_hz; frames the\n"
    "                  fast pitch calls unvoiced are left out\n"
    "  --all           with --track: every frame, voiced or not\n"
    "  --from, --to    with --track: only the frames whose centres lie in this stretch (seconds)\n"
    "  --channel 1|2   the channel of a two-channel file (default 1)\n"
    "Above 22050 Hz the signal is low-passed and decimated to at most 22050 Hz first.\n";
constexpr int kTrackFormants = 4;
constexpr int kTimeDecimals = 4;
constexpr int kHzDecimals = 1;

int Usage(std::ostream& err, const std::string& why) {
  return PrintUsage(err, "formants", kUsage, why);
}

struct TrackRange {
  double from = 0.0, to = -1.0;  // seconds of frame centres; to < 0: the end
  bool all = false;
};

// Seconds from a frame's start to its centre at this rate.
double HalfFrameSeconds(int rate) {
  const int d = FormantDecimation(rate);
  const SpectrumSettings s = ResolveSpectrumSettings(*FindSpectrumSettings(kFormants), rate / d, 0.0);
  return static_cast<double>(s.frame_length) * d / 2.0 / rate;
}

void PrintTrack(const BatchSignal& signal, const TrackRange& range, std::ostream& out) {
  const std::span<const int16_t> samples(signal.samples);
  const int rate = signal.sample_rate;
  const auto count = static_cast<int32_t>(std::min<size_t>(samples.size(), INT32_MAX));
  const int64_t columns = int64_t{count} * kTrackColumnsPerSecond / rate;
  const double half = HalfFrameSeconds(rate);
  std::vector<float> voicing;
  if (!range.all) voicing = FastPitchByFrame(signal);
  auto centre = [&](int64_t c) { return static_cast<double>(ColumnStart(c, rate)) / rate + half; };
  auto wanted = [&](int64_t c) {
    const double t = centre(c);
    if (t < range.from || (range.to >= 0.0 && t >= range.to)) return false;
    return range.all || (static_cast<size_t>(c) < voicing.size() && voicing[static_cast<size_t>(c)] > 0.0f);
  };

  std::string text = "time_s";
  for (int f = 1; f <= kTrackFormants; ++f) text += ",f" + std::to_string(f) + "_hz,b" + std::to_string(f) + "_hz";
  text += '\n';
  int32_t peak_view = -1;  // the view whose AmplitudePeak `peak` is
  int peak = 0;
  int64_t c = 0;
  while (c < columns) {
    if (!wanted(c)) {
      ++c;
      continue;
    }
    // A stretch of wanted columns within one view (whose peak they share).
    const View view = ViewContaining(ColumnStart(c, rate), count, rate);
    if (view.start != peak_view) {
      peak_view = view.start;
      peak = AmplitudePeakOf(samples, view, rate);
    }
    int64_t stop = c + 1;
    while (stop < columns && wanted(stop) && ViewContaining(ColumnStart(stop, rate), count, rate).start == view.start) {
      ++stop;
    }
    const auto track = FormantTrack(samples, rate, peak, static_cast<int>(c), static_cast<int>(stop - c));
    for (size_t i = 0; i < track.size(); ++i) {
      AppendFixed(text, centre(c + static_cast<int64_t>(i)), kTimeDecimals);
      for (int f = 0; f < kTrackFormants; ++f) {
        text += ',';
        if (f < track[i].count) {
          AppendFixed(text, track[i].frequency[f], kHzDecimals);
          text += ',';
          AppendFixed(text, track[i].bandwidth[f], kHzDecimals);
        } else {
          text += ',';
        }
      }
      text += '\n';
    }
    c = stop;
  }
  out << text;
}

int RunFormants(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<FrameArgs> parsed =
      ParseFrameArgs(args, {"--at", "--from", "--to", "--channel"}, {"--track", "--all"}, error);
  if (!parsed) return Usage(err, error);
  const bool track = parsed->Has("--track");
  if (track == parsed->Has("--at")) return Usage(err, "give either --at or --track");
  if (!track && (parsed->Has("--from") || parsed->Has("--to") || parsed->Has("--all"))) {
    return Usage(err, "--from, --to and --all go with --track");
  }
  std::optional<double> seconds[3];
  const char* names[3] = {"--at", "--from", "--to"};
  for (int i = 0; i < 3; ++i) {
    if (!parsed->Has(names[i])) continue;
    seconds[i] = ParseDecimalSeconds(parsed->options.at(names[i]));
    if (!seconds[i]) {
      return Usage(err, std::string(names[i]) + " needs a number of seconds, not '" + parsed->options.at(names[i]) + "'");
    }
  }
  if (seconds[1] && seconds[2] && *seconds[2] <= *seconds[1]) return Usage(err, "--to must lie after --from");
  int channel = 0;
  if (parsed->Has("--channel")) {
    const std::optional<int> c = ParseChannel(parsed->options.at("--channel"));
    if (!c) return Usage(err, "--channel takes 1 or 2, not '" + parsed->options.at("--channel") + "'");
    channel = *c;
  }

  BatchSignal signal;
  if (const int code = OpenBatchSignal(parsed->file, channel, signal, err)) return code;
  if (const int code = CheckAnalysisRate(signal, "formants", err)) return code;
  const int rate = signal.sample_rate;
  if (rate > kHighestPlainRate) {
    err << "voxtrel-cli formants: note: " << rate << " Hz is more than order-16 LPC suits; the formants are "
        << "measured on the signal low-passed and decimated to " << rate / FormantDecimation(rate) << " Hz\n";
  }
  InitSpectralTables();

  if (track) {
    TrackRange range;
    range.from = seconds[1].value_or(0.0);
    range.to = seconds[2].value_or(-1.0);
    range.all = parsed->Has("--all");
    PrintTrack(signal, range, out);
    return kExitOk;
  }

  const auto count = static_cast<int32_t>(std::min<size_t>(signal.samples.size(), INT32_MAX));
  const double start_sample = std::floor(*seconds[0] * rate + 0.5);
  if (start_sample >= count) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "--at %.3f s is not inside the signal (%.3f s)", *seconds[0],
                  static_cast<double>(count) / rate);
    return Usage(err, msg);
  }
  const std::span<const int16_t> samples(signal.samples);
  const auto start = static_cast<int32_t>(start_sample);
  const int peak = AmplitudePeakOf(samples, ViewContaining(start, count, rate), rate);
  const Formants f = FormantsOfFrame(samples, rate, peak, start);
  out << "n,f_hz,b_hz\n";
  char line[96];
  for (int i = 0; i < f.count; ++i) {
    std::snprintf(line, sizeof line, "%d,%.1f,%.1f\n", i + 1, f.frequency[i], f.bandwidth[i]);
    out << line;
  }
  return kExitOk;
}

const CliRegistrar kFormants({"formants", kUsage, kHelp, RunFormants});

}  // namespace
}  // namespace voxtrel::cli
