// voxtrel-cli pitch FILE [--method fast|freq] [--raw] [--from S] [--to S]: the pitch track as CSV, one row
// per 10-ms column: "time,f0" with the time in seconds and F0 in Hz (0 where unvoiced).
//
// The fast method pages through the signal view by view from its start exactly as the main window does,
// reusing a pitch trailer the file carries, so that the command and the window always give the same track;
// the frequency-domain method does the same and adopts its result on every view, as the window does when
// the user answers Yes. --raw prints the track before repair and smoothing (for the frequency-domain
// method, which replaces both, the same track).
#include <algorithm>
#include <charconv>
#include <memory>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "workspace/workspace.h"
#include "cli/cli_command.h"
#include "cli/pitch_track.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "pitch FILE [--method fast|freq] [--raw] [--from S] [--to S]";

struct PitchOptions {
  std::string file;
  bool freq = false;
  bool raw = false;
  std::optional<double> from, to;
};

std::optional<double> ParseTime(const std::string& text) {
  double v = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || !(v >= 0.0) || v > 1e9) return std::nullopt;
  return v;
}

// Returns an error text, or nothing when the command line is good.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, PitchOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--raw") {
      o.raw = true;
    } else if (a == "--method") {
      const std::string* v = value();
      if (!v || (*v != "fast" && *v != "freq")) return "--method takes fast or freq";
      o.freq = *v == "freq";
    } else if (a == "--from" || a == "--to") {
      const std::string* v = value();
      const std::optional<double> t = v ? ParseTime(*v) : std::nullopt;
      if (!t) return a + " takes a time in seconds";
      (a == "--from" ? o.from : o.to) = t;
    } else if (a.rfind("--", 0) == 0 || !o.file.empty()) {
      return "unexpected argument '" + a + "'";
    } else {
      o.file = a;
    }
  }
  if (o.file.empty()) return "no sound file given";
  if (o.from && o.to && *o.to <= *o.from) return "--to must lie after --from";
  return std::nullopt;
}

// First column at or after t seconds.
int64_t ColumnAt(double t) { return static_cast<int64_t>(std::ceil(t * DefaultTimeScale - 1e-6)); }

int RunPitch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  PitchOptions o;
  if (const auto problem = ParseOptions(args, o)) {
    err << "voxtrel-cli: " << *problem << "\nusage: voxtrel-cli " << kUsage << "\n";
    return kExitUsage;
  }
  const std::optional<PitchTrack> track =
      ComputePitchTrack(o.file, o.freq ? PitchMethod::kFrequency : PitchMethod::kFast, err);
  if (!track) return kExitRefused;
  const int64_t columns = track->columns;
  const int64_t first = o.from ? std::min(ColumnAt(*o.from), columns) : 0;
  const int64_t end = o.to ? std::clamp(ColumnAt(*o.to), first, columns) : columns;
  const std::string text = PitchCsv(*track, o.raw, first, end);
  out << text;
  return kExitOk;
}

const CliRegistrar kPitch({"pitch", kUsage, RunPitch});

}  // namespace
}  // namespace voxtrel::cli
