// voxtrel-cli intonation-report X.itn [--average] [--gbk]: the intonation report of the records of a data
// file, as "显示调入数据" writes it into the file's "txt" report: UTF-8 with "\r\n" line ends, or the GBK bytes
// of the report file with --gbk. --average adds the averages when the records are comparable (the answer
// Yes to "要显示平均值吗？"); otherwise a note on stderr says why there are none.
#include <string>
#include <vector>

#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_frames.h"
#include "cli/intonation_cli.h"
#include "intonation/intonation_files.h"
#include "intonation/intonation_messages.h"
#include "intonation/intonation_report.h"
#include "text/gbk.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kName = "intonation-report";
constexpr const char* kUsage = "intonation-report X.itn [--average] [--gbk]";
constexpr const char* kHelp =
    "The report of the utterances stored in an intonation data file (.itn): each one's segments with their\n"
    "pitch ranges, syllables per segment, differences between neighbouring segments, 13-point contours in\n"
    "semitones and syllable lengths.\n"
    "  --average  add the averages over the utterances when they are comparable (same segments and syllables)\n"
    "  --gbk      print the GBK bytes of the report file instead of UTF-8\n";

int RunIntonationReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  using namespace intonation_text;
  std::string error;
  const std::optional<FrameArgs> parsed = ParseFrameArgs(args, {}, {"--average", "--gbk"}, error);
  if (!parsed || parsed->file.empty()) {
    return PrintUsage(err, kName, kUsage, parsed ? "no data file given" : error);
  }
  const ItnContents contents = ReadItnFile(parsed->file);
  switch (contents.status) {
    case FileRead::kMissing:
      return IntonationError(err, kName, kFileMissing, "cannot open " + parsed->file, kExitRefused);
    case FileRead::kFormat:
      return IntonationError(err, kName, kFileFormat,
                             "not an intonation data file: its size or record count does not fit", kExitRefused);
    case FileRead::kOk: break;
  }
  IntonationRecord average;
  const IntonationRecord* with_average = nullptr;
  if (parsed->Has("--average")) {
    if (RecordsComparable(contents.records)) {
      average = AverageRecords(contents.records);
      with_average = &average;
    } else {
      err << "voxtrel-cli " << kName << ": no averages: "
          << (contents.records.size() < 2 ? "the file holds one record"
                                          : "the records differ in segments, syllables or syllables per segment")
          << "\n";
    }
  }
  const std::string text = IntonationReportText(contents.records, with_average);
  out << (parsed->Has("--gbk") ? Utf8ToGbk(text).text : text);
  return kExitOk;
}

const CliRegistrar kIntonationReport({kName, kUsage, kHelp, RunIntonationReport});

}  // namespace
}  // namespace voxtrel::cli
