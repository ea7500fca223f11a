// voxtrel-cli frame FILE --at S [-o OUT.png]: the frame parameters at second S as the frame window shows
// them, as JSON: the intensity E, F0 by the fast and the frequency-domain method, the formants with their
// bandwidths, and both 256-bin spectra in dB (the narrow-band one shifted onto the LPC peak, as drawn).
// With -o the window's picture is drawn off screen by the window's own drawing code.
//
// The amplitude peak, the fast pitch and the frequency-domain pitch are those of the screen the main
// window shows the place in when the user pages to it from the start.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <cstdio>
#include <memory>

#include "cli/cli_command.h"
#include "cli/cli_frames.h"
#include "cli/frame_cli.h"
#include "cli/picture_app_qt.h"
#include "frame/frame_parameters.h"
#include "views/frame_window_drawing.h"
#include "workspace/view_freq_pitch.h"
#include "workspace/view_pitch.h"

namespace voxtrel::cli {
namespace {

const StatsCommand kFrame{"frame", "frame FILE --at S [-o OUT.png]",
                          "The frame parameters of the 20-ms frame at second S (Hamming window, LPC order 16):\n"
                          "JSON with energy_db, f0_fast_hz, f0_freq_hz, formants [{hz, bandwidth_hz}],\n"
                          "lpc_db and narrow_band_db (256 bins each, bin k at k*SampleRate/512 Hz; the narrow\n"
                          "band shifted onto the LPC peak). -o draws the frame window's picture as PNG.\n"};

std::string Number(double v, const char* format = "%.2f") {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

void PrintSpectrum(const char* name, const std::array<double, 256>& s, std::ostream& out) {
  out << "  \"" << name << "\": [";
  for (size_t k = 0; k < s.size(); ++k) out << (k ? ", " : "") << Number(s[k] / frame::kFrameParamsPixelsPerDb);
  out << "]";
}

int RunFrame(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const auto a = ParseStatsArgs(kFrame, args, {"--at", "--output"}, {}, err);
  if (!a) return kExitUsage;
  const auto s = OpenFrameSound(kFrame, a->file, true, err);
  if (!s) return kExitRefused;
  const auto at = SampleOption(kFrame, *a, "--at", *s, err);
  if (!at) return kExitUsage;
  const int32_t count = static_cast<int32_t>(s->signal.size());
  if (*at >= count - frame::FrameParametersLength(s->rate)) {
    return Refuse(kFrame, "", "the frame at that place would run past the end of the sound", err);
  }
  const View view = ViewContaining(*at, count, s->rate);
  const int peak = AmplitudePeakOf(s->signal, view, s->rate);
  const ViewPitchRequest request{s->signal, s->rate, view.start, view.length, DefaultTimeScale, MaxClientWidth};
  const ViewColumns columns = ColumnsOfView(request);
  std::vector<float> track;
  for (int64_t p = columns.p0; p < columns.p1 && static_cast<size_t>(p) < s->pitch_curve.size(); ++p) {
    track.push_back(std::max(0.0f, s->pitch_curve[static_cast<size_t>(p)]));
  }
  const ViewFreqPitchResult freq = ViewFrequencyPitch(request, track, peak);
  frame::FrameParametersInput in;
  in.signal = s->signal;
  in.sample_rate = s->rate;
  in.sel_start = *at;
  in.view_start = view.start;
  in.amplitude_peak = peak;
  in.pitch_track = track;
  in.freq_periods = freq.periods;
  const frame::FrameParameters f = frame::ComputeFrameParameters(in);

  if (a->Has("--output")) {
    const std::unique_ptr<QApplication> app = MakePictureApplication();
    QImage image(kFrameWindowWidth, kFrameWindowHeight, QImage::Format_RGB32);
    {
      Canvas canvas(&image);
      DrawFrameParameters(canvas, f, s->rate);
    }
    const std::string& path = a->options.at("--output");
    if (!SavePng(image, path).ok()) {
      return Refuse(kFrame, "不能建立文件！", "cannot write " + path, err, kExitCantCreate);
    }
  }
  out << "{\n  \"sample_rate_hz\": " << s->rate << ",\n  \"time_s\": " << Number(static_cast<double>(f.position) / s->rate, "%.4f")
      << ",\n  \"energy_db\": " << Number(f.energy_db, "%.1f") << ",\n  \"f0_fast_hz\": " << Number(f.f0, "%.1f")
      << ",\n  \"f0_freq_hz\": " << f.freq_f0 << ",\n  \"formants\": [";
  for (int i = 0; i < f.formants.count; ++i) {
    // Whole hertz, truncated as the window prints them.
    out << (i ? ", " : "") << "{\"hz\": " << static_cast<int>(f.formants.frequency[static_cast<size_t>(i)])
        << ", \"bandwidth_hz\": " << static_cast<int>(f.formants.bandwidth[static_cast<size_t>(i)]) << "}";
  }
  out << "],\n";
  PrintSpectrum("lpc_db", f.lpc, out);
  out << ",\n";
  PrintSpectrum("narrow_band_db", f.narrow_band, out);
  out << "\n}\n";
  return kExitOk;
}

const CliRegistrar kFrameCommand({kFrame.name, kFrame.usage, kFrame.help, RunFrame});

}  // namespace
}  // namespace voxtrel::cli
