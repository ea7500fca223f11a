// voxtrel-cli filter FILE --lowpass HZ|--highpass HZ --from S --to S -o OUT.wav: the stretch filter of the
// 编辑 menu on the stretch from S to S seconds (the top-band selection).
#include <cerrno>
#include <cstdlib>

#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_edit.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "filter FILE --lowpass HZ|--highpass HZ --from S --to S [--start S] -o OUT.wav";
constexpr const char* kHelp =
    "Low-passes or high-passes the stretch from --from to --to seconds with the edit menu's 81-tap filter\n"
    "and writes the whole signal. As in the window: the rate must be at most 16000 Hz, the stretch 0.5 s to\n"
    "8 s long and the cut-off 200 to 500 Hz. Prints the program's message on success.\n";

// Nine digits at most, so the value cannot overflow: the largest is 999999999. A sign, a blank or
// a decimal point gives nothing. The 200 to 500 Hz range is not tested here.
std::optional<int64_t> ParseHertz(const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::strtoll(text.c_str(), nullptr, 10);
}

int Usage(const std::string& why, std::ostream& err) {
  return PrintUsage(err, "filter", kUsage, why);
}

int RunFilter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<FrameArgs> parsed = ParseEditArgs(args, {"--lowpass", "--highpass", "--from", "--to"}, error);
  if (!parsed) return Usage(error, err);
  // Equal means both were given or neither, and either case is a usage error. Past this line
  // exactly one is present, so the at() lookup for the cut-off cannot throw.
  if (parsed->Has("--lowpass") == parsed->Has("--highpass")) return Usage("give one of --lowpass and --highpass", err);
  if (!parsed->Has("--from") || !parsed->Has("--to")) return Usage("--from and --to are required", err);
  const bool lowpass = parsed->Has("--lowpass");
  const std::optional<int64_t> hz = ParseHertz(parsed->options.at(lowpass ? "--lowpass" : "--highpass"));
  if (!hz) return Usage("the cut-off must be a whole number of hertz", err);

  Workspace& ws = TheWorkspace();
  if (const std::optional<int> stop = OpenForEditing(ws, "filter", *parsed, err)) return *stop;
  // Times become sample numbers with the workspace's help, so this has to follow the open. A
  // malformed time is therefore reported only after the file has loaded.
  const std::optional<int32_t> from = SampleAtSeconds(ws, parsed->options.at("--from"));
  const std::optional<int32_t> to = SampleAtSeconds(ws, parsed->options.at("--to"));
  if (!from || !to) return Usage("--from and --to take seconds, such as 1.25", err);
  // FilterSelection is given no stretch of its own; it works on the workspace's selection, which
  // must be set first.
  ws.SelStart = *from;
  ws.SelEnd = *to;
  const EditResult r = FilterSelection(ws, {*hz, lowpass});
  // An unchanged signal counts as a refusal, and no output file is written.
  if (!r.changed) return ReportEditRefusal("filter", r.change, err);
  const int code = SaveEdited(ws, parsed->options.at(kOutputOption), err);
  // The success messages wait for the save, so a failed write does not print them.
  if (code == kExitOk)
    for (const Notice& message : r.change.messages) out << message.text << "\n";
  return code;
}

const CliRegistrar kFilter({"filter", kUsage, std::string(kHelp) + kStartHelp, RunFilter});

}  // namespace
}  // namespace voxtrel::cli
