// voxtrel-cli formants FILE --at S: the formants picked from the LPC spectrum of the frame starting at
// second S, as CSV "n,hz,bandwidth" (up to 6 rows).
// voxtrel-cli formants FILE --track [--from S] [--to S]: one row "time,f1,f2,f3,f4" per 10-ms column of the
// signal, or of the range: from the first column at or after --from to the last one before --to; a formant
// not found is left empty.
//
// Both use the formant view's settings (frame of SampleRate/40 samples, LPC order 16) and the AmplitudePeak
// of the screen the main window would show the frame in.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>

#include "cli/cli_command.h"
#include "cli/cli_frames.h"
#include "cli/cli_sound.h"
#include "dsp/fft.h"
#include "workspace/frame_analyses.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "formants FILE (--at SECONDS | --track [--from SECONDS] [--to SECONDS])";
constexpr int kTrackFormants = 4;

int Usage(std::ostream& err, const std::string& why) {
  err << "voxtrel-cli formants: " << why << "\nusage: voxtrel-cli " << kUsage << "\n";
  return kExitUsage;
}

// The first column at or after t seconds (times past any signal the store can hold are taken as that).
int64_t Column(double seconds) {
  constexpr double kBeyondAnySignal = 1e12;
  return static_cast<int64_t>(std::ceil(std::min(seconds, kBeyondAnySignal) * kTrackColumnsPerSecond - 1e-6));
}

void PrintTrack(std::span<const int16_t> signal, int rate, int64_t first, int64_t end, std::ostream& out) {
  const auto count = static_cast<int32_t>(signal.size());
  out << "time,f1,f2,f3,f4\n";
  char cell[32];
  int64_t c = first;
  while (c < end) {
    // The columns whose frames start in one view share its peak.
    const View view = ViewContaining(ColumnStart(c, rate), count, rate);
    const int peak = AmplitudePeakOf(signal, view, rate);
    int64_t stop = c + 1;
    while (stop < end && ViewContaining(ColumnStart(stop, rate), count, rate).start == view.start) {
      ++stop;
    }
    const auto track = FormantTrack(signal, rate, peak, static_cast<int>(c), static_cast<int>(stop - c));
    for (size_t i = 0; i < track.size(); ++i) {
      std::snprintf(cell, sizeof cell, "%.2f", static_cast<double>(c + static_cast<int64_t>(i)) / kTrackColumnsPerSecond);
      out << cell;
      for (int f = 0; f < kTrackFormants; ++f) {
        out << ',';
        if (f < track[i].count) {
          std::snprintf(cell, sizeof cell, "%.1f", track[i].frequency[f]);
          out << cell;
        }
      }
      out << '\n';
    }
    c = stop;
  }
}

int RunFormants(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<FrameArgs> parsed = ParseFrameArgs(args, {"--at", "--from", "--to"}, {"--track"}, error);
  if (!parsed) return Usage(err, error);
  const bool track = parsed->Has("--track");
  if (track == parsed->Has("--at")) return Usage(err, "give either --at or --track");
  if (!track && (parsed->Has("--from") || parsed->Has("--to"))) return Usage(err, "--from and --to go with --track");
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

  // Opened as the program opens it (the first samples cleared).
  auto ws = std::make_unique<Workspace>();
  const SoundFileResult opened = OpenSoundForBatch(*ws, parsed->file, 0);
  if (!IsLoaded(opened)) return ReportRefusal(opened, err);
  const int rate = ws->SampleRate;
  const int32_t count = ws->SampleCount;
  const std::span<const int16_t> signal(ws->SignalBuffer.data(), static_cast<size_t>(count));
  InitSpectralTables();

  if (track) {
    const int64_t columns = int64_t{count} * kTrackColumnsPerSecond / rate;
    const int64_t first = seconds[1] ? std::min(Column(*seconds[1]), columns) : 0;
    const int64_t end = seconds[2] ? std::min(Column(*seconds[2]), columns) : columns;
    PrintTrack(signal, rate, first, std::max(first, end), out);
    return kExitOk;
  }

  const double start_sample = std::floor(*seconds[0] * rate + 0.5);
  if (start_sample >= count) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "--at %.3f s is not inside the signal (%.3f s)", *seconds[0],
                  static_cast<double>(count) / rate);
    return Usage(err, msg);
  }
  const auto start = static_cast<int32_t>(start_sample);
  const int peak = AmplitudePeakOf(signal, ViewContaining(start, count, rate), rate);
  const Formants f = FormantsOfFrame(signal, rate, peak, start);
  out << "n,hz,bandwidth\n";
  char line[96];
  for (int i = 0; i < f.count; ++i) {
    std::snprintf(line, sizeof line, "%d,%.1f,%.1f\n", i + 1, f.frequency[i], f.bandwidth[i]);
    out << line;
  }
  return kExitOk;
}

const CliRegistrar kFormants({"formants", kUsage, RunFormants});

}  // namespace
}  // namespace voxtrel::cli
