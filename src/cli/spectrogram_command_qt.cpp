// voxtrel-cli spectrogram FILE --from S --to S [--kind KIND] -o OUT.png: the picture the spectrum window
// draws for the stretch from second S to second S, rendered off screen with the window itself.
//
// The file is opened as the program opens it; the view is the screen the user pages to for the start of
// the stretch (moved to start there when the stretch runs past that screen), its amplitude peak and fast
// pitch computed as the view analysis does; the stretch is marked as the selection and the menu command of
// the kind runs with the single window (the filter bank: the left half of the two-spectrogram window).
// Kinds: wide (170, the default), narrow (180), lpc (190), homomorphic (200), cepstrum (205), formant (210),
// filter (40066). The PNG is the window's client area: 1016 × 420 pixels, 1024 × 420 for the filter bank.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_frames.h"
#include "cli/cli_sound.h"
#include "cli/picture_app_qt.h"
#include "dsp/band_curves.h"
#include "dsp/fft.h"
#include "text/atomic_file.h"
#include "window/spectrum_commands.h"
#include "workspace/spectrum_settings.h"
#include "workspace/view_pitch.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage =
    "spectrogram FILE --from SECONDS --to SECONDS "
    "[--kind wide|narrow|lpc|cepstrum|homomorphic|formant|filter] -o OUT.png";

int Usage(std::ostream& err, const std::string& why) {
  return PrintUsage(err, "spectrogram", kUsage, why);
}

// Answers the spectrum windows' questions as the batch command needs them and keeps their messages.
class BatchPrompts : public SpectrumPrompts {
 public:
  explicit BatchPrompts(bool two_window) : two_window_(two_window) {}
  bool AskYesNo(const std::string& caption, const std::string&) override {
    // One spectrogram, or (the filter bank) the left half.
    return caption == kPlacementCaption ? true : two_window_;
  }
  void Tell(const std::string&, const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;

 private:
  bool two_window_;
};

int RunSpectrogram(const std::vector<std::string>& raw, std::ostream& out, std::ostream& err) {
  std::vector<std::string> args;
  for (const std::string& a : raw) args.push_back(a == "-o" ? "--output" : a);
  std::string error;
  const std::optional<FrameArgs> parsed = ParseFrameArgs(args, {"--from", "--to", "--kind", "--output"}, {}, error);
  if (!parsed) return Usage(err, error);
  for (const char* required : {"--from", "--to", "--output"}) {
    if (!parsed->Has(required)) return Usage(err, std::string(required == std::string("--output") ? "-o" : required) + " is required");
  }
  const std::optional<double> from = ParseDecimalSeconds(parsed->options.at("--from"));
  const std::optional<double> to = ParseDecimalSeconds(parsed->options.at("--to"));
  if (!from || !to) return Usage(err, "--from and --to need a number of seconds");
  if (*to <= *from) return Usage(err, "--to must be later than --from");
  const std::map<std::string, int> kinds = {{"wide", kWideBandSpectrogram},
                                            {"narrow", kNarrowBandSpectrogram},
                                            {"lpc", kLpcSpectrum},
                                            {"homomorphic", kHomomorphicSpectrum},
                                            {"cepstrum", kCepstrum},
                                            {"formant", kFormants},
                                            {"filter", kFilterBankSpectrogram}};
  int command = kWideBandSpectrogram;
  if (parsed->Has("--kind")) {
    const auto it = kinds.find(parsed->options.at("--kind"));
    if (it == kinds.end()) return Usage(err, "unknown --kind '" + parsed->options.at("--kind") + "'");
    command = it->second;
  }

  ResetWorkspace();
  Workspace& ws = TheWorkspace();
  const SoundFileResult opened = OpenSoundForBatch(ws, parsed->file, 0);
  if (!IsLoaded(opened)) return ReportRefusal(opened, err, parsed->file);
  const int rate = ws.SampleRate;
  const int32_t count = ws.SampleCount;
  const auto sel_start = static_cast<int64_t>(std::floor(*from * rate + 0.5));
  const auto sel_end = std::min<int64_t>(static_cast<int64_t>(std::floor(*to * rate + 0.5)), count);
  if (sel_start >= count) return Usage(err, "--from lies past the end of the signal");

  // The view the user pages to; when the stretch runs past it, the view starts with the stretch.
  View view = ViewContaining(sel_start, count, rate);
  if (sel_end > int64_t{view.start} + view.length) view.start = static_cast<int32_t>(sel_start);
  ws.ViewStart = view.start;
  UpdateViewLength(ws);
  const std::span<const int16_t> signal(ws.SignalBuffer.data(), static_cast<size_t>(count));
  const BandCurves curves = ComputeBandCurves(signal, ws.ViewStart, ws.ViewLength, rate, ws.TimeScale);
  ws.AmplitudePeak = curves.amplitude_peak;
  PitchExtractor extractor;
  AnalyzeViewPitch(ViewOf(ws), ws.PitchCurve, ws.PitchCurveBackup, extractor);
  ws.SelStart = static_cast<int32_t>(sel_start);
  ws.SelEnd = static_cast<int32_t>(sel_end);
  ws.AnalysisMode = mode::Waveform;

  const std::unique_ptr<QApplication> app = MakePictureApplication();
  InitSpectralTables();
  BatchPrompts prompts(false);
  SpectrumWindow* window = RunSpectrogramCommand(command, curves.energy_max_db, prompts);
  if (window == nullptr) {
    for (const std::string& m : prompts.messages) err << m << "\n";
    CloseSpectrumWindows();
    return kExitRefused;
  }
  const QImage picture = window->grab().toImage();
  QCoreApplication::processEvents();  // a refusal of the drawing is told after the paint
  CloseSpectrumWindows();
  if (!prompts.messages.empty()) {
    for (const std::string& m : prompts.messages) err << m << "\n";
    return kExitRefused;
  }
  const std::string& path = parsed->options.at("--output");
  // Encoded in memory and written beside the target, then renamed over it: a failed write keeps an old
  // picture of that name.
  const FileWriteResult written = SavePng(picture, path);
  if (!written.ok()) {
    const std::string_view why = FileWriteErrorText(written.error);
    err << "voxtrel-cli spectrogram: cannot write " << path << (why.empty() ? "" : ": ") << why << "\n";
    return kExitCantCreate;
  }
  char line[160];
  std::snprintf(line, sizeof line, "%s %dx%d %.3f-%.3f s\n", path.c_str(), picture.width(), picture.height(),
                static_cast<double>(ws.SelStart) / rate, static_cast<double>(ws.SelEnd) / rate);
  out << line;
  return kExitOk;
}

constexpr const char* kHelp =
    "The picture the spectrum window draws for the stretch --from ... --to, as a PNG (1016 x 420 pixels,\n"
    "1024 x 420 for the filter bank), rendered off screen with the window itself.\n"
    "Kinds: wide (default), narrow, lpc, homomorphic, cepstrum, formant, filter.\n";

const CliRegistrar kSpectrogram({"spectrogram", kUsage, kHelp, RunSpectrogram});

}  // namespace
}  // namespace voxtrel::cli
