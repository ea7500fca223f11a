// voxtrel-cli pitch FILE [--method fast|freq] [--raw] [--stored] [--from S] [--to S] [--channel 1|2]: the
// pitch track of the whole file as CSV "time_s,f0_hz", one row per analysis frame, the time the centre
// of the frame in seconds and an empty f0 cell where the frame is unvoiced.
//
// The track is computed (cli_signal.h): the fast method, or the frequency-domain method adopted on every
// view as the window adopts it when the user answers Yes. --raw gives the fast track before repair and
// smoothing. --stored prints the pitch trailer the file carries instead (one value per 10-ms column,
// timed like the fast method's frames).
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "workspace/workspace.h"
#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_frames.h"
#include "cli/cli_signal.h"
#include "cli/pitch_track.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage =
    "pitch FILE [--method fast|freq] [--raw] [--stored] [--from SECONDS] [--to SECONDS] [--channel 1|2]";
constexpr const char* kHelp =
    "The pitch track of the whole file as CSV: time_s,f0_hz, one row per 10-ms analysis frame, the time the\n"
    "centre of the frame in seconds, f0 in hertz, an empty f0 cell where the frame is unvoiced.\n"
    "  --method fast   the fast time-domain method (default)\n"
    "  --method freq   the frequency-domain (cepstrum) method\n"
    "  --raw           the fast track before octave repair and smoothing\n"
    "  --stored        the pitch stored in the file's trailer instead of a computed one\n"
    "  --from, --to    only the frames whose centres lie in this stretch (seconds)\n"
    "  --channel 1|2   the channel of a two-channel file (default 1)\n";
// The trailer holds one period per 10-ms column, measured over the 20 ms from the column's start.
constexpr double kColumnSeconds = 0.01;
constexpr double kStoredFrameCentre = 0.01;

struct PitchOptions {
  std::string file;
  bool freq = false;
  bool raw = false;
  bool stored = false;
  int channel = 0;
  std::optional<double> from, to;
};

// Returns an error text, or nothing when the command line is good.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, PitchOptions& o) {
  std::string error;
  const std::optional<FrameArgs> parsed =
      ParseFrameArgs(args, {"--method", "--from", "--to", "--channel"}, {"--raw", "--stored"}, error);
  if (!parsed) return error;
  o.file = parsed->file;
  o.raw = parsed->Has("--raw");
  o.stored = parsed->Has("--stored");
  if (parsed->Has("--method")) {
    const std::string& m = parsed->options.at("--method");
    if (m != "fast" && m != "freq") return "--method takes fast or freq, not '" + m + "'";
    o.freq = m == "freq";
  }
  for (const char* name : {"--from", "--to"}) {
    if (!parsed->Has(name)) continue;
    const std::optional<double> t = ParseDecimalSeconds(parsed->options.at(name));
    if (!t) return std::string(name) + " takes a time in seconds, not '" + parsed->options.at(name) + "'";
    (std::string(name) == "--from" ? o.from : o.to) = t;
  }
  if (parsed->Has("--channel")) {
    const std::optional<int> c = ParseChannel(parsed->options.at("--channel"));
    if (!c) return "--channel takes 1 or 2, not '" + parsed->options.at("--channel") + "'";
    o.channel = *c;
  }
  if (o.stored && (o.freq || o.raw)) return "--stored prints the stored track; it takes no --method or --raw";
  if (o.from && o.to && *o.to <= *o.from) return "--to must lie after --from";
  return std::nullopt;
}

int RunPitch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PitchOptions o;
  if (const auto problem = ParseOptions(args, o)) {
    return PrintUsage(err, "pitch", kUsage, *problem);
  }
  BatchSignal signal;
  if (const int code = OpenBatchSignal(o.file, o.channel, signal, err)) return code;
  if (const int code = CheckAnalysisRate(signal, "pitch", err)) return code;
  const int32_t rate = signal.sample_rate;
  const double from = o.from.value_or(0.0);
  const double to = o.to.value_or(-1.0);
  auto inside = [&](double t) { return t >= from && (to < 0.0 || t < to); };

  std::string text = "time_s,f0_hz\n";
  if (o.stored) {
    if (!signal.pitch_loaded) {
      err << "voxtrel-cli pitch: '" << o.file << "' carries no stored pitch (leave out --stored to compute it)\n";
      return kExitRefused;
    }
    const size_t columns = signal.samples.size() * 100 / static_cast<size_t>(rate);
    for (size_t c = 0; c < std::min(columns, signal.stored_pitch.size()); ++c) {
      const double t = static_cast<double>(c) * kColumnSeconds + kStoredFrameCentre;
      // A column the program never computed (−1) has no pitch either.
      if (inside(t)) AppendPitchRow(text, t, std::max(signal.stored_pitch[c], 0.0f), rate);
    }
    out << text;
    return kExitOk;
  }
  const PitchFrames frames = WholeSignalPitch(signal, o.freq ? PitchMethod::kFrequency : PitchMethod::kFast, from, to);
  const std::vector<float>& track = o.raw ? frames.raw : frames.period;
  for (size_t i = 0; i < frames.time.size(); ++i) AppendPitchRow(text, frames.time[i], track[i], rate);
  out << text;
  return kExitOk;
}

const CliRegistrar kPitch({"pitch", kUsage, kHelp, RunPitch});

}  // namespace
}  // namespace voxtrel::cli
