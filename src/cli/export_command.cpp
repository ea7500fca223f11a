// voxtrel-cli export FILE.wav [--pitchtier OUT.PitchTier] [--pitch-csv OUT.csv] [--method fast|freq]
// [--textgrid OUT.TextGrid]: the file's pitch track, computed as `pitch` computes it, for other tools: a
// Praat PitchTier in text form, one point per voiced frame at its centre, and the same CSV as `pitch`; and
// the four label tiers of the file's .lbl as a Praat TextGrid.
//
// Everything asked for is made before anything is written, so that a refused TextGrid leaves no PitchTier
// behind either.
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_errors.h"
#include "cli/cli_sound.h"
#include "cli/pitch_track.h"
#include "labels/label_file.h"
#include "labels/textgrid_file.h"
#include "sound/praat_pitch.h"
#include "text/atomic_file.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage =
    "export FILE.wav [--pitchtier OUT.PitchTier] [--pitch-csv OUT.csv] [--method fast|freq] [--textgrid OUT.TextGrid]";

struct ExportOptions {
  std::string file, pitchtier, csv, textgrid;
  PitchMethod method = PitchMethod::kFast;
};

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, ExportOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
    if (a == "--pitchtier" || a == "--pitch-csv" || a == "--textgrid") {
      if (!value || value->empty()) return a + " takes an output file";
      (a == "--pitchtier" ? o.pitchtier : a == "--pitch-csv" ? o.csv : o.textgrid) = *value;
      ++i;
    } else if (a == "--method") {
      if (!value || (*value != "fast" && *value != "freq")) return "--method takes fast or freq";
      o.method = *value == "freq" ? PitchMethod::kFrequency : PitchMethod::kFast;
      ++i;
    } else if (a.rfind("--", 0) == 0 || !o.file.empty()) {
      return "unexpected argument '" + a + "'";
    } else {
      o.file = a;
    }
  }
  if (o.file.empty()) return "no sound file given";
  if (o.pitchtier.empty() && o.csv.empty() && o.textgrid.empty())
    return "nothing to export: give --pitchtier, --pitch-csv or --textgrid";
  return std::nullopt;
}

// The TextGrid of the labels of `file`, or nothing (with the refusal on err and its code in `code`).
std::optional<std::string> LabelTextGrid(const std::string& file, std::ostream& err, int& code) {
  const std::optional<std::string> lbl = labels::LabelFileFor(file);
  if (!lbl) {
    code = PrintRefusal(err, "export", "无此标志文件", "labels belong to a .wav file; " + file + " is not one");
    return std::nullopt;
  }
  const LoadedSound sound = OpenSoundForBatch(file, 0);
  if (!IsLoaded(sound.result)) {
    code = ReportRefusal(sound.result, err, file);
    return std::nullopt;
  }
  const labels::LabelLoad load = labels::LoadLabelsFor(file);
  if (!load.found) {
    code = PrintRefusal(err, "export", "无此标志文件", "no label file " + *lbl + " beside " + file);
    return std::nullopt;
  }
  if (!load.read.ok) {
    code = PrintRefusal(err, "export", "标志文件不完整", *lbl + " is shorter than its two count blocks (16 bytes)");
    return std::nullopt;
  }
  if (load.read.cut) {
    err << "voxtrel-cli export: note: " << *lbl << " is cut short; its whole markers and labels are written\n";
  }
  if (load.read.counts_clamped) {
    err << "voxtrel-cli export: note: a count of " << *lbl << " outside 0-20 was taken as 0 or 20\n";
  }
  const auto count = static_cast<int32_t>(
      std::min<int64_t>(sound.file_sample_count, std::numeric_limits<int32_t>::max()));
  const labels::TextGridWrite grid = labels::TextGridFromLabels(load.set, count, sound.sample_rate);
  if (!grid.ok()) {
    code = PrintRefusal(err, "export", grid.message, *lbl + ": " + grid.detail);
    return std::nullopt;
  }
  for (const std::string& note : grid.notes) err << "voxtrel-cli export: note: " << note << "\n";
  if (grid.replaced > 0) {
    err << "voxtrel-cli export: note: " << grid.replaced << " label byte(s) that are not GBK were written as '?'\n";
  }
  return grid.text;
}

int RunExport(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
  ExportOptions o;
  if (const auto problem = ParseOptions(args, o)) {
    err << "voxtrel-cli: " << *problem << "\nusage: voxtrel-cli " << kUsage << "\n";
    return kExitUsage;
  }
  int code = 0;
  std::optional<std::string> textgrid;
  if (!o.textgrid.empty()) {
    textgrid = LabelTextGrid(o.file, err, code);
    if (!textgrid) return code;
  }
  std::optional<PitchTrack> track;
  if (!o.pitchtier.empty() || !o.csv.empty()) {
    track = ComputePitchTrack(o.file, o.method, err, code);
    if (!track) return code;
  }
  if (textgrid && !WriteFileAtomically(o.textgrid, *textgrid).ok()) {
    err << "voxtrel-cli export: cannot write " << o.textgrid << "\n";
    return kExitCantCreate;
  }
  if (!o.pitchtier.empty()) {
    const std::string text = PitchTierText(0.0, static_cast<double>(track->sample_count) / track->sample_rate,
                                           VoicedFramePoints(*track));
    if (!WriteFileAtomically(o.pitchtier, text).ok()) {
      err << "voxtrel-cli export: cannot write " << o.pitchtier << "\n";
      return kExitCantCreate;
    }
  }
  if (!o.csv.empty() && !WriteFileAtomically(o.csv, PitchCsv(*track)).ok()) {
    err << "voxtrel-cli export: cannot write " << o.csv << "\n";
    return kExitCantCreate;
  }
  return kExitOk;
}

const CliRegistrar kExport({"export", kUsage,
                            "Writes the pitch track of FILE (as `pitch` computes it) as a Praat PitchTier in text form\n"
                            "(one point per voiced frame, at the frame centre, in Hz) and/or as the CSV that `pitch`\n"
                            "prints. Praat reads the tier with Read from file...\n"
                            "--textgrid writes the four label tiers of FILE's .lbl file as a Praat TextGrid (long\n"
                            "text form, UTF-8): each tier an interval tier \"层1\"...\"层4\" whose boundaries are its\n"
                            "markers and whose segment labels are the texts of their intervals; a tier's point labels\n"
                            "also a point tier after it, \"层N-点\". IPA codes become their Unicode characters.\n"
                            "What the grid holds differently (two labels of one segment joined, a marker that bounds\n"
                            "no interval) is noted on stderr; overlapping segment labels and markers outside the\n"
                            "sound are refused. import-textgrid reads such a file back.\n",
                            RunExport});

}  // namespace
}  // namespace voxtrel::cli
