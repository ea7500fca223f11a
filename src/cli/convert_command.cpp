// voxtrel-cli convert FILE --rate 16000|11025 -o OUT.wav: the rate conversion of the 编辑 menu.
#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_edit.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "convert FILE --rate 16000|11025 [--start S] -o OUT.wav";
constexpr const char* kHelp =
    "Converts a sound file to 16000 or 11025 Hz as the edit menu's rate conversion does: an anti-alias\n"
    "low-pass below the new Nyquist frequency, then 3-point interpolation at the new sample instants. Both\n"
    "channels of a two-channel file are converted. The file as opened has its first 100 samples cleared.\n";

// Arguments are checked in full before the workspace is touched; after that the steps are open,
// convert and save, and each can end the command with its own exit code.
int RunConvert(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
  std::string error;
  const std::optional<FrameArgs> parsed = ParseEditArgs(args, {"--rate"}, error);
  // A failed parse or an absent --rate leaves this empty, so the test below handles both along
  // with a wrong value.
  const std::string rate = parsed && parsed->Has("--rate") ? parsed->options.at("--rate") : "";
  if (!parsed || (rate != "16000" && rate != "11025")) {
    return PrintUsage(err, "convert", kUsage, parsed ? "--rate must be 16000 or 11025" : error);
  }
  Workspace& ws = TheWorkspace();
  // A value here is the exit code to stop with; empty means the sound is loaded.
  if (const std::optional<int> stop = OpenForEditing(ws, "convert", *parsed, err)) return *stop;
  // The rate is one of two strings by now, so false can only mean 11025.
  const EditResult r = ConvertRate(ws, ConversionTarget(rate == "16000"));
  if (!r.changed) return ReportEditRefusal("convert", r.change, err);
  return SaveEdited(ws, parsed->options.at(kOutputOption), err);
}

const CliRegistrar kConvert({"convert", kUsage, std::string(kHelp) + kStartHelp, RunConvert});

}  // namespace
}  // namespace voxtrel::cli
