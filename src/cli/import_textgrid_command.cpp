// voxtrel-cli import-textgrid IN.TextGrid FILE.wav [--replace]: a TextGrid made in Praat (or written by
// `export --textgrid`) into the label file beside FILE, the four tiers the label editor opens with it.
//
// What does not fit the label file (more than four tiers, more than 20 markers or labels in one, a text
// longer than 12 GBK bytes or with characters outside GBK and the IPA codes, times outside the recording)
// is refused with its message, and nothing is written. A label file that already holds labels is kept
// unless --replace says to write over it: the command cannot ask, as the editor would.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_command.h"
#include "cli/cli_errors.h"
#include "cli/cli_sound.h"
#include "labels/label_file.h"
#include "labels/label_messages.h"
#include "labels/textgrid_file.h"
#include "text/regular_file.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kCommand = "import-textgrid";
constexpr const char* kUsage = "import-textgrid IN.TextGrid FILE.wav [--replace]";
constexpr char kLabelsKept[] = "标志文件已有标志，不能覆盖！";

struct ImportOptions {
  std::string textgrid, sound;
  bool replace = false;
};

std::optional<std::string> ParseOptions(const std::vector<std::string>& args, ImportOptions& o) {
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (a == "--replace") {
      o.replace = true;
    } else if (a.rfind("-", 0) == 0 && a.size() > 1) {
      return "unexpected argument '" + a + "'";
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return "give the TextGrid and the sound file";
  o.textgrid = files[0];
  o.sound = files[1];
  if (!labels::IsWavFileName(o.sound)) return "labels belong to a .wav file; " + o.sound + " is not one";
  return std::nullopt;
}

std::string Summary(const labels::LabelSet& set) {
  std::string s;
  for (int t = 0; t < labels::kTierCount; ++t) {
    const labels::Tier& tier = set.tiers[static_cast<size_t>(t)];
    s += (t ? "; " : "") + std::string("tier ") + std::to_string(t + 1) + ": " + std::to_string(tier.markers.size()) +
         " markers, " + std::to_string(tier.labels.size()) + " labels";
  }
  return s;
}

int RunImportTextGrid(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ImportOptions o;
  if (const auto problem = ParseOptions(args, o)) return PrintUsage(err, kCommand, kUsage, *problem);
  const LoadedSound sound = OpenSoundForBatch(o.sound, 0);
  if (!IsLoaded(sound.result)) return ReportRefusal(sound.result, err, o.sound);
  const auto bytes = ReadRegularFileBytes(o.textgrid);
  if (!bytes) return PrintRefusal(err, kCommand, "无此TextGrid文件", "cannot read " + o.textgrid);
  if (bytes->size() > labels::kMaxTextGridBytes) {
    return PrintRefusal(err, kCommand, labels::kTextGridTooManyTiers,
                        o.textgrid + " holds " + std::to_string(bytes->size()) +
                            " bytes, far more than four label tiers take");
  }
  const auto count = static_cast<int32_t>(std::min<int64_t>(sound.file_sample_count, INT32_MAX));
  const labels::TextGridRead read = labels::LabelsFromTextGrid(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), count, sound.sample_rate);
  if (!read.labels) return PrintRefusal(err, kCommand, read.message, o.textgrid + ": " + read.detail);
  if (!read.labels->AnyMarker() && !read.labels->AnyLabel()) {
    return PrintRefusal(err, kCommand, labels::kNoMarkersToSave,
                        o.textgrid + " holds no boundary, point or text; nothing to write");
  }
  const labels::LabelLoad old = labels::LoadLabelsFor(o.sound);
  if (old.found && !o.replace && (!old.read.ok || old.set.AnyMarker() || old.set.AnyLabel())) {
    return PrintRefusal(err, kCommand, kLabelsKept,
                        old.path + " already holds labels; give --replace to write over them", kExitCantCreate);
  }
  // SaveLabels writes a new file and renames it over the old one: a failure keeps the old labels.
  if (!labels::SaveLabels(old.path, *read.labels)) {
    return PrintRefusal(err, kCommand, "标志文件写错误", "cannot write " + old.path, kExitCantCreate);
  }
  out << "wrote " << old.path << " (" << Summary(*read.labels) << ")\n";
  return kExitOk;
}

const CliRegistrar kImportTextGrid(
    {kCommand, kUsage,
     "Writes the label file of FILE.wav (FILE.lbl, beside it) from a Praat TextGrid in text form (long or\n"
     "short; UTF-8, UTF-16 or Latin-1, as Praat writes them). The Praat tiers fill the four label tiers in\n"
     "their order; a point tier named after the interval tier just before it with \"-点\" (\"层2-点\" after\n"
     "\"层2\", as export --textgrid writes them) joins that tier. An interval tier's boundaries become markers\n"
     "and its non-empty intervals segment labels; a point tier's points become markers with point labels.\n"
     "Times are rounded to the nearest sample. A TextGrid that does not fit is refused with the reason and\n"
     "nothing is written: more than 4 tiers, more than 20 markers or 20 labels in a tier, a text longer than\n"
     "12 bytes in GBK (6 Chinese characters) or with a character outside GBK and the IPA table, a time\n"
     "outside the recording. A label file that already holds labels is kept unless --replace is given.\n"
     "Prints the tiers written.\n",
     RunImportTextGrid});

}  // namespace
}  // namespace voxtrel::cli
