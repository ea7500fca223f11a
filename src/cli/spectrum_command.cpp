// voxtrel-cli spectrum FILE --at S [--kind frame|lpc|cepstrum|homomorphic]: the spectrum of the frame that
// starts at second S, with the settings of the matching menu command, as CSV.
//
// The dB spectra print 256 rows "hz,db", bin k at k · SampleRate / 512 Hz. The cepstrum prints the first
// 256 of its 512 (symmetric) quefrency values as "quefrency_ms,amplitude": quefrency q at q / SampleRate
// seconds, or 2q / SampleRate above 22050 Hz where the cepstrum takes every second sample.
#include <cmath>
#include <cstdio>
#include <map>
#include <algorithm>
#include <cstdint>
#include <span>

#include "cli/cli_errors.h"
#include "cli/cli_command.h"
#include "cli/cli_frames.h"
#include "cli/cli_signal.h"
#include "dsp/fft.h"
#include "workspace/frame_analyses.h"
#include "workspace/workspace.h"

namespace voxtrel::cli {
namespace {

constexpr const char* kUsage = "spectrum FILE --at SECONDS [--kind frame|lpc|cepstrum|homomorphic] [--channel 1|2]";
// The comparisons with this limit are strict, so a file at exactly 22050 Hz still gives the
// cepstrum every sample and gets no note.
constexpr int kDecimatedCepstrumAbove = 22050;

int Usage(std::ostream& err, const std::string& why) {
  return PrintUsage(err, "spectrum", kUsage, why);
}

// Checks every option before the file is opened, so a malformed command line fails without reading
// any audio. CSV goes to out; notes and errors go to err, which keeps the output fit for piping.
int RunSpectrum(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<FrameArgs> parsed = ParseFrameArgs(args, {"--at", "--kind", "--channel"}, {}, error);
  if (!parsed) return Usage(err, error);
  if (!parsed->Has("--at")) return Usage(err, "--at is required");
  const std::optional<double> at = ParseDecimalSeconds(parsed->options.at("--at"));
  if (!at) return Usage(err, "--at needs a number of seconds, not '" + parsed->options.at("--at") + "'");
  const std::map<std::string, SpectrumKind> kinds = {{"frame", SpectrumKind::kFrame},
                                                     {"lpc", SpectrumKind::kLpc},
                                                     {"cepstrum", SpectrumKind::kCepstrum},
                                                     {"homomorphic", SpectrumKind::kHomomorphic}};
  SpectrumKind kind = SpectrumKind::kFrame;
  if (parsed->Has("--kind")) {
    const auto it = kinds.find(parsed->options.at("--kind"));
    if (it == kinds.end()) return Usage(err, "unknown --kind '" + parsed->options.at("--kind") + "'");
    kind = it->second;
  }

  int channel = 0;
  if (parsed->Has("--channel")) {
    const std::optional<int> c = ParseChannel(parsed->options.at("--channel"));
    if (!c) return Usage(err, "--channel takes 1 or 2, not '" + parsed->options.at("--channel") + "'");
    channel = *c;
  }
  // The whole channel, the first samples cleared as every open leaves them.
  BatchSignal batch;
  // Both helpers return 0 to go on. Any other value is already the exit code, and they are handed
  // err for their message, so nothing is added here.
  if (const int code = OpenBatchSignal(parsed->file, channel, batch, err)) return code;
  if (const int code = CheckAnalysisRate(batch, "spectrum", err)) return code;
  const int rate = batch.sample_rate;
  // Sample positions are int32_t from here on. The count is capped before the cast so that it
  // cannot overflow; samples past INT32_MAX are left out.
  const auto count = static_cast<int32_t>(std::min<size_t>(batch.samples.size(), INT32_MAX));
  const std::span<const int16_t> signal(batch.samples.data(), static_cast<size_t>(count));
  // Despite its name this is a sample index, rounded half up: 0.5 s at 11025 Hz is 5512.5 and
  // becomes 5513. It stays a double until the range check below, because converting a double too
  // large for int32_t is undefined.
  const double start_seconds = std::floor(*at * rate + 0.5);
  // An index equal to count is already outside. An empty channel has count 0, so even --at 0 ends
  // here.
  if (start_seconds >= count) {
    char msg[160];
    std::snprintf(msg, sizeof msg, "--at %.3f s is not inside the signal (%.3f s)", *at,
                  static_cast<double>(count) / rate);
    return Usage(err, msg);
  }
  const auto start = static_cast<int32_t>(start_seconds);

  // Written to err so the CSV stays clean. At 44100 Hz the halved rate is 22050 Hz and folding
  // starts at 11025 Hz, which is rate / 4.
  if (kind == SpectrumKind::kCepstrum && rate > kDecimatedCepstrumAbove) {
    err << "voxtrel-cli spectrum: note: at " << rate << " Hz the cepstrum takes every second sample without "
        << "a low-pass first, so what lies above " << rate / 4 << " Hz folds into it\n";
  }
  InitSpectralTables();
  // The peak is measured over the view that contains the start sample, not over the frame alone,
  // so it depends on where that view lies as well as on the frame.
  const int peak = AmplitudePeakOf(signal, ViewContaining(start, count, rate), rate);
  const FrameSpectrum spectrum = SpectrumOfFrame(kind, signal, rate, peak, start);
  char line[96];
  if (kind == SpectrumKind::kCepstrum) {
    // One value is one sample, or two when every second sample was taken: 1000 / 16000 = 0.0625 ms
    // at 16000 Hz, 2000 / 44100 = 0.0454 ms at 44100 Hz. The choice must use the same limit as the
    // note above.
    const double step_ms = (rate > kDecimatedCepstrumAbove ? 2000.0 : 1000.0) / rate;
    out << "quefrency_ms,amplitude\n";
    for (int q = 0; q < kSpectrumBins; ++q) {
      std::snprintf(line, sizeof line, "%.4f,%.2f\n", q * step_ms, spectrum.values[q]);
      out << line;
    }
    return kExitOk;
  }
  out << "hz,db\n";
  // The last row lies one bin below half the sample rate: at 11025 Hz, bin 255 is 5490.97 Hz and
  // 5512.5 Hz itself is not printed.
  for (int k = 0; k < kSpectrumBins; ++k) {
    std::snprintf(line, sizeof line, "%.2f,%.2f\n", k * static_cast<double>(rate) / 512, spectrum.values[k]);
    out << line;
  }
  return kExitOk;
}

constexpr const char* kHelp =
    "The spectrum of the frame that starts at --at SECONDS, with the settings of the matching menu command,\n"
    "as CSV: hz,db (256 rows) for frame, lpc and homomorphic; quefrency_ms,amplitude for cepstrum.\n"
    "Above 22050 Hz the cepstrum takes every second sample without a low-pass first (a note says so).\n";

const CliRegistrar kSpectrum({"spectrum", kUsage, kHelp, RunSpectrum});

}  // namespace
}  // namespace voxtrel::cli
