// voxtrel-cli vowel FILE --at S: the vowel point the chart would measure at second S (F1–F3 with their
// bandwidths in Hz and Bark, whether the chart accepts it, and where it lands), as JSON.
// voxtrel-cli vowel FILE --from S --to S: the 10-ms series of the segment chart over the stretch, as CSV.
//
// Both measure like the vowel charts: the frame low-passed at 3000 Hz, 25 ms, LPC order 14, formants wider
// than SampleRate/10 skipped; the amplitude peak is that of the screen the main window would show the
// position in. Rates above 16000 Hz are refused, as the charts refuse them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>

#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_frames.h"
#include "cli/cli_sound.h"
#include "cli/vowel_cli.h"
#include "vowel/chart_mapping.h"
#include "vowel/point_measurement.h"
#include "vowel/segment_series.h"
#include "vowel/vowel_messages.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "vowel FILE (--at SECONDS | --from SECONDS --to SECONDS)";
constexpr const char* kHelp =
    "Measures vowel formants as the vowel charts do (frame of 25 ms low-passed at 3000 Hz, LPC order 14).\n"
    "  --at S            one point at second S, as JSON: f1..f3 and bandwidths in Hz, Bark values,\n"
    "                    whether the chart accepts it (150 <= F1 <= 1600, 400 <= F2 <= 4000 Hz) and its\n"
    "                    place on the hertz chart\n"
    "  --from S --to S   the segment chart's series, one CSV row per 10 ms of the stretch\n"
    "Sound files above 16000 Hz are refused.\n";
constexpr int32_t kFrameReach = 600;  // a point's frame stays this far inside the signal's end

int Usage(std::ostream& err, const std::string& why) {
  return PrintUsage(err, "vowel", kUsage, why);
}

std::string Number(double v, const char* format = "%.1f") {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// A formant value, or null / empty when it was not found.
std::string JsonHz(double v) { return v > 0 ? Number(v) : "null"; }
std::string JsonBark(double v) { return v > 0 ? Number(vowel::Bark(v), "%.3f") : "null"; }
std::string CsvHz(double v) { return v > 0 ? Number(v) : ""; }

void PrintPoint(const vowel::VowelFormants& f, int32_t sample, int rate, std::ostream& out) {
  const bool accepted = vowel::Accepted(f);
  out << "{\n  \"sample_rate_hz\": " << rate << ",\n  \"sample\": " << sample
      << ",\n  \"time_s\": " << Number(static_cast<double>(sample) / rate, "%.4f") << ",\n";
  for (int k = 0; k < 3; ++k) {
    out << "  \"f" << k + 1 << "_hz\": " << JsonHz(f.frequency[k]) << ", \"b" << k + 1
        << "_hz\": " << (f.frequency[k] > 0 ? Number(f.bandwidth[k]) : "null") << ", \"f" << k + 1
        << "_bark\": " << JsonBark(f.frequency[k]) << ",\n";
  }
  out << "  \"accepted\": " << (accepted ? "true" : "false") << ",\n  \"chart\": ";
  if (!accepted) {
    out << "null\n}\n";
    return;
  }
  const vowel::ChartPosition p = vowel::HertzPosition(f.f1(), f.f2(), f.f3());
  out << "{\"x_px\": " << p.x << ", \"y_px\": " << p.y << ", \"f3_x_px\": " << (p.has_f3_mark ? std::to_string(p.x3) : "null")
      << "}\n}\n";
}

void PrintSeries(std::span<const vowel::SeriesFrame> series, int32_t sel_start, int rate, std::ostream& out) {
  out << "time_s,f1_hz,b1_hz,f2_hz,b2_hz,f3_hz,b3_hz,accepted,x_px,y_px,blue_0_255\n";
  for (const vowel::SeriesFrame& s : series) {
    out << Number(static_cast<double>(int64_t{sel_start} + s.offset) / rate, "%.3f");
    for (int k = 0; k < 3; ++k) {
      out << ',' << CsvHz(s.formants.frequency[k]) << ','
          << (s.formants.frequency[k] > 0 ? Number(s.formants.bandwidth[k]) : "");
    }
    out << ',' << (s.accepted ? 1 : 0) << ',';
    if (s.accepted) out << s.position.x << ',' << s.position.y;
    else out << ',';
    out << ',' << s.q << '\n';
  }
}

int RunVowel(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<FrameArgs> parsed = ParseFrameArgs(args, {"--at", "--from", "--to"}, {}, error);
  if (!parsed) return Usage(err, error);
  const bool at = parsed->Has("--at");
  const bool range = parsed->Has("--from") || parsed->Has("--to");
  if (at == range) return Usage(err, "give either --at or --from with --to");
  if (range && !(parsed->Has("--from") && parsed->Has("--to"))) return Usage(err, "--from and --to go together");
  std::optional<double> seconds[3];
  const char* names[3] = {"--at", "--from", "--to"};
  for (int i = 0; i < 3; ++i) {
    if (!parsed->Has(names[i])) continue;
    seconds[i] = ParseDecimalSeconds(parsed->options.at(names[i]));
    if (!seconds[i]) return Usage(err, std::string(names[i]) + " needs a number of seconds, not '" + parsed->options.at(names[i]) + "'");
  }
  if (range && *seconds[2] <= *seconds[1]) return Usage(err, "--to must lie after --from");

  auto ws = std::make_unique<Workspace>();
  const SoundFileResult opened = OpenSoundForBatch(*ws, parsed->file, 0);
  if (!IsLoaded(opened)) {
    return ReportRefusal(opened, err, parsed->file);
  }
  const int rate = ws->SampleRate;
  const int32_t count = ws->SampleCount;
  if (rate > vowel::kMaxChartRate) {
    return VowelRefusal(err, "vowel", vowel::message::kRateTooHigh,
                        "the vowel charts work on sound sampled at 16000 Hz or less (this file: " +
                            std::to_string(rate) + " Hz)");
  }
  const std::span<const int16_t> signal(ws->SignalBuffer.data(), static_cast<size_t>(count));

  if (at) {
    const double wanted = std::floor(*seconds[0] * rate + 0.5);
    if (wanted >= count) return Usage(err, "--at lies past the end of the signal");
    // Where a click there would measure: far enough from the end for the frame.
    const auto sample = static_cast<int32_t>(std::clamp<double>(wanted, 0, std::max(0, count - kFrameReach)));
    const int peak = AmplitudePeakOf(signal, ViewContaining(sample, count, rate), rate);
    PrintPoint(vowel::MeasurePoint(signal, sample, rate, peak), sample, rate, out);
    return kExitOk;
  }
  const auto from = static_cast<int64_t>(std::floor(*seconds[1] * rate + 0.5));
  const auto to = std::min<int64_t>(static_cast<int64_t>(std::floor(*seconds[2] * rate + 0.5)), count);
  if (from >= count) return Usage(err, "--from lies past the end of the signal");
  const int peak = AmplitudePeakOf(signal, ViewContaining(from, count, rate), rate);
  const auto series = vowel::SegmentSeries(signal, static_cast<int32_t>(from), static_cast<int32_t>(to), rate, peak);
  PrintSeries(series, static_cast<int32_t>(from), rate, out);
  return kExitOk;
}

const CliRegistrar kVowel({"vowel", kUsage, kHelp, RunVowel});

}  // namespace
}  // namespace voxtrel::cli
