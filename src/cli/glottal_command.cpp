// voxtrel-cli glottal FILE --at S: the glottal-wave estimate at second S as the main window draws it, as
// CSV "time_s,flow" (the W values shown, in the signal's units after the 100 … 500 Hz band limit).
#include <cstdio>

#include "cli/cli_command.h"
#include "cli/frame_cli.h"
#include "frame/glottal_wave.h"

namespace voxtrel::cli {
namespace {

const StatsCommand kGlottal{"glottal", "glottal FILE --at S",
                            "Estimates the glottal flow by inverse filtering one pitch period at second S (the fast\n"
                            "pitch of that 10-ms column, as the main window computes it). Prints CSV time_s,flow.\n"};
constexpr int kShownOffset = 8;  // the shown curve's index m lies at sample t + 8 + m

int RunGlottal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto a = ParseStatsArgs(kGlottal, args, {"--at"}, {}, err);
  if (!a) return kExitUsage;
  const auto s = OpenFrameSound(kGlottal, a->file, true, err);
  if (!s) return kExitRefused;
  const auto at = SampleOption(kGlottal, *a, "--at", *s, err);
  if (!at) return kExitUsage;
  const frame::GlottalWave w = frame::EstimateGlottalWave({s->signal, s->rate, *at, s->pitch_curve, MaxClientWidth});
  if (!w.voiced) return Refuse(kGlottal, frame::kNotVoicedMessage, "no pitch at that place", err);
  std::string text = "time_s,flow\n";
  char row[64];
  const auto shown = w.Shown();
  for (size_t i = 0; i < shown.size(); ++i) {
    const double t = (static_cast<double>(w.start) + kShownOffset + w.display_start + static_cast<double>(i)) / s->rate;
    std::snprintf(row, sizeof row, "%.5f,%.3f\n", t, shown[i]);
    text += row;
  }
  out << text;
  return kExitOk;
}

const CliRegistrar kGlottalCommand({kGlottal.name, kGlottal.usage, kGlottal.help, RunGlottal});

}  // namespace
}  // namespace voxtrel::cli
