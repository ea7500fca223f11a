// voxtrel-cli segment FILE --from S --to S -o OUT.wav: the edit menu's "save the marked stretch" on the
// stretch from S to S seconds (the detail-band marks).
#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_edit.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "segment FILE --from S --to S [--start S] -o OUT.wav";
constexpr const char* kHelp =
    "Writes the samples from --from to --to seconds as a one-channel WAV file, byte for byte as the edit\n"
    "menu's segment save does (channel 1 of a two-channel file; the file as opened has its first 100\n"
    "samples cleared). A --to beyond the end stops at the end.\n";

int Usage(const std::string& why, std::ostream& err) {
  return PrintUsage(err, "segment", kUsage, why);
}

int RunSegment(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
  std::string error;
  const std::optional<FrameArgs> parsed = ParseEditArgs(args, {"--from", "--to"}, error);
  if (!parsed) return Usage(error, err);
  if (!parsed->Has("--from") || !parsed->Has("--to")) return Usage("--from and --to are required", err);

  Workspace& ws = TheWorkspace();
  if (const std::optional<int> stop = OpenForEditing(ws, "segment", *parsed, err)) return *stop;
  const std::optional<int32_t> from = SampleAtSeconds(ws, parsed->options.at("--from"));
  const std::optional<int32_t> to = SampleAtSeconds(ws, parsed->options.at("--to"));
  if (!from || !to) return Usage("--from and --to take seconds, such as 1.25", err);
  ws.LeftMark = *from;
  ws.RightMark = *to;
  if (SaveSegment(ws, std::nullopt).ask != EditQuestion::kSegmentFileName) {
    // The window does nothing for an empty stretch; here nothing is written and the caller is told.
    err << "voxtrel-cli segment: the stretch is empty (--to must lie after --from); nothing written\n";
    return kExitEditRefused;
  }
  const EditResult r = SaveSegment(ws, parsed->options.at(kOutputOption));
  if (!r.change.messages.empty()) return ReportEditRefusal("segment", r.change, err);
  return kExitOk;
}

const CliRegistrar kSegment({"segment", kUsage, std::string(kHelp) + kStartHelp, RunSegment});

}  // namespace
}  // namespace voxtrel::cli
