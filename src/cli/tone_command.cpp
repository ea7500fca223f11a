// voxtrel-cli tone FILE --from S --to S [--lo HZ --hi HZ]: the nine-point F0 of a stretch and its values on
// the five-degree scale, as CSV:
//   point,column,time_s,f0_hz,five_degree,lo_hz,hi_hz
// The pitch is the view analysis' track, computed as the main window computes it when the user pages
// through the file (pitch command). The stretch's voiced columns form one syllable as a statistics run
// picks it; its nine points are sampled as the group build samples them (trunc(i·L/8)), F0 =
// trunc(rate/period). Lo and Hi default to the stretch's lowest and highest F0; a range under Hi/Lo = 1.5
// leaves the five_degree column empty and says so on stderr.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "cli/cli_command.h"
#include "cli/cli_sound.h"
#include "cli/stats_cli.h"
#include "dsp/pitch_extractor.h"
#include "sound/sound_limits.h"
#include "stats/tone_chart.h"
#include "stats/tone_scale.h"
#include "stats/tone_stats.h"
#include "workspace/view_pitch.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {
namespace {

constexpr int32_t kMaxHz = 20000;

const StatsCommand kTone{
    "tone", "tone FILE --from SECONDS --to SECONDS [--lo HZ --hi HZ]",
    "The nine-point F0 of the voiced columns between --from and --to (one syllable, sampled as a tone\n"
    "statistics group samples it) and their five-degree values T = 5·log10(F/Lo)/log10(Hi/Lo), as CSV.\n"
    "Lo and Hi default to the stretch's own lowest and highest F0; give the speaker's range with --lo\n"
    "and --hi. The five-degree scale needs Hi/Lo >= 1.5.\n"};

int64_t ColumnAt(double seconds) { return static_cast<int64_t>(std::ceil(seconds * DefaultTimeScale - 1e-6)); }

int RunTone(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const StatsCommand& c = kTone;
  const auto parsed = ParseStatsArgs(c, args, {"--from", "--to", "--lo", "--hi"}, {}, err);
  if (!parsed) return kExitUsage;
  if (!parsed->Has("--from") || !parsed->Has("--to")) return UsageError(c, "--from and --to are required", err);
  const auto from = ParseDecimalSeconds(parsed->options.at("--from"));
  const auto to = ParseDecimalSeconds(parsed->options.at("--to"));
  if (!from || !to) return UsageError(c, "--from and --to take a number of seconds", err);
  if (*to <= *from) return UsageError(c, "--to must be later than --from", err);
  if (parsed->Has("--lo") != parsed->Has("--hi")) return UsageError(c, "--lo and --hi go together", err);
  std::optional<int32_t> lo_given, hi_given;
  if (parsed->Has("--lo")) {
    lo_given = ParsePositive(parsed->options.at("--lo"), kMaxHz);
    hi_given = ParsePositive(parsed->options.at("--hi"), kMaxHz);
    if (!lo_given || !hi_given) return UsageError(c, "--lo and --hi take a frequency in Hz", err);
  }

  auto ws = std::make_unique<Workspace>();
  const SoundFileResult opened = OpenSoundForBatch(*ws, parsed->file, 0);
  if (!IsLoaded(opened)) {
    return ReportRefusal(opened, err, parsed->file);
  }
  const int32_t rate = ws->SampleRate;
  const std::span<const int16_t> signal(ws->SignalBuffer.data(), static_cast<size_t>(ws->SampleCount));
  const int64_t columns = static_cast<int64_t>(signal.size()) * ws->TimeScale / rate;
  const size_t size = std::max<size_t>(PitchCurveSize, static_cast<size_t>(columns) + 2);
  std::vector<float> curve(size, PitchNotComputed), backup(size, PitchNotComputed);
  std::copy(ws->PitchCurve.begin(), ws->PitchCurve.end(), curve.begin());
  std::copy(ws->PitchCurveBackup.begin(), ws->PitchCurveBackup.end(), backup.begin());
  PitchExtractor extractor;
  PagedViewPitch(signal, rate, curve, backup, extractor, ws->ClientWidth, ws->TimeScale);

  const int64_t first = std::min(ColumnAt(*from), columns);
  const int64_t end = std::clamp(ColumnAt(*to), first, columns);
  std::vector<int64_t> voiced;  // the syllable's columns
  for (int64_t col = first; col < end; ++col) {
    if (curve[static_cast<size_t>(col)] >= 1.0f) voiced.push_back(col);
  }
  if (voiced.empty()) {
    return Refuse(c, "所选段无基频！", "no voiced column between --from and --to", err);
  }
  auto hz_at = [&](int64_t col) { return static_cast<int>(rate / static_cast<double>(static_cast<int>(curve[static_cast<size_t>(col)]))); };
  int lo = lo_given.value_or(10000), hi = hi_given.value_or(0);
  if (!lo_given) {
    for (int64_t col : voiced) {
      lo = std::min(lo, hz_at(col));
      hi = std::max(hi, hz_at(col));
    }
  }
  const bool five = stats::FiveDegreeRangeOk(lo, hi);
  if (!five) {
    Refuse(c, stats::kGroupNarrowMessage,
           "Hi/Lo = " + std::to_string(hi) + "/" + std::to_string(lo) +
               " is below 1.5; the five_degree column is left empty (give the speaker's range with --lo and --hi)",
           err, 0);
  }
  std::string text = "point,column,time_s,f0_hz,five_degree,lo_hz,hi_hz\n";
  char row[128];
  const std::vector<int> at = stats::NinePointColumns(static_cast<int>(voiced.size()));
  for (size_t i = 0; i < at.size(); ++i) {
    const int64_t col = voiced[static_cast<size_t>(at[i])];
    const int f = hz_at(col);
    const std::optional<double> t = five ? stats::FiveDegree(f, lo, hi) : std::nullopt;
    char degree[16] = "";
    if (t) std::snprintf(degree, sizeof degree, "%.2f", *t);
    std::snprintf(row, sizeof row, "%zu,%lld,%.2f,%d,%s,%d,%d\n", i, static_cast<long long>(col),
                  static_cast<double>(col) / DefaultTimeScale, f, degree, lo, hi);
    text += row;
  }
  out << text;
  return kExitOk;
}

const CliRegistrar kToneCommand({kTone.name, kTone.usage, kTone.help, RunTone});

}  // namespace
}  // namespace voxtrel::cli
