#include "window/pitch_view_commands.h"

#include <algorithm>

#include "dsp/band_curves.h"
#include "window/main_window.h"
#include "workspace/view_freq_pitch.h"
#include "workspace/workspace.h"
#include "dsp/spectrogram_state.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "views/main_bands.h"

namespace voxtrel {

namespace {
constexpr int32_t kMinPitchSamples = 2000;

ViewPitchRequest ViewRequestOf(const Workspace& ws) {
  ViewPitchRequest r;
  r.signal = std::span<const int16_t>(ws.SignalBuffer.data(), static_cast<size_t>(std::clamp(ws.SampleCount, 0, SignalCapacity)));
  r.sample_rate = ws.SampleRate;
  r.view_start = ws.ViewStart;
  r.view_length = ws.ViewLength;
  r.time_scale = ws.TimeScale;
  r.client_width = ws.ClientWidth;
  return r;
}

int32_t FirstColumn(const Workspace& ws) {
  return ws.SampleRate > 0 ? static_cast<int32_t>(int64_t{ws.ViewStart} * ws.TimeScale / ws.SampleRate) : 0;
}
}  // namespace

void FrequencyPitchCommand(MainWindow& window, Dialogs& dialogs) {
  Workspace& ws = TheWorkspace();
  if (ws.SampleCount < kMinPitchSamples) return;
  const ViewPitchRequest request = ViewRequestOf(ws);
  // The fast method's track of the view, as the view analysis left it in the pitch curve.
  const size_t first = static_cast<size_t>(std::clamp(FirstColumn(ws), 0, PitchCurveSize));
  const std::span<const float> fast_track = std::span<const float>(ws.PitchCurve).subspan(first);
  ViewFreqPitchResult freq = ViewFrequencyPitch(request, fast_track, ws.AmplitudePeak);
  SpectrogramState& st = TheSpectrogramState();
  st.FreqPeriods = freq.periods;
  ws.AnalysisMode = mode::FrequencyDomainPitch;

  {
    Canvas canvas(&window.mutable_surface());
    BandInputs in = BandInputsFromWorkspace(ws);
    in.pitch_dots = st.FreqPeriods;
    const BandCurves curves = DrawOverview(canvas, in, 1);
    window.DrawScrollBar(canvas);  // the view can still be paged in this mode
    ws.DetailBaseline = static_cast<int16_t>(DrawDetail(canvas, in, curves, DetailDivisor(curves.amplitude_peak), true));
  }
  window.SnapshotClient();

  const DialogAnswer answer = dialogs.Message("", kAdoptFrequencyPitchQuestion, MessageIcon::kQuestion, MessageButtons::kYesNo);
  if (answer != DialogAnswer::kYes || ws.AnalysisMode != mode::FrequencyDomainPitch) return;
  const int n = ws.TimeScale > 0 ? ws.SampleRate / ws.TimeScale : 0;
  const int columns = n > 0 ? std::min<int>(ws.ViewLength / n, AmplitudeCurveSize) : 0;
  int peak = 0;
  for (int k = 0; k < columns; ++k) {
    const int32_t a = MeanAbsAmplitude(request.signal, int64_t{ws.ViewStart} + int64_t{k} * n, n);
    ws.AmplitudeCurve[static_cast<size_t>(k)] = static_cast<int16_t>(a);
    peak = std::max<int>(peak, a);
  }
  ws.AmplitudePeak = static_cast<int16_t>(peak);
  ViewPitchResult tracks;
  AdoptFrequencyPitch(request, freq, ws.PitchCurve, ws.PitchCurveBackup, tracks);
  // The curves now hold the adopted track at every analysed column: the view analysis takes it over.
  window.AnalyzeView();
}

void RepeatPitchCommand(MainWindow& window) {
  Workspace& ws = TheWorkspace();
  const int32_t first = std::clamp(FirstColumn(ws), 0, PitchCurveSize);
  const int32_t end = std::min(first + kRepeatPitchColumns, PitchCurveSize);
  std::fill(ws.PitchCurve.begin() + first, ws.PitchCurve.begin() + end, PitchNotComputed);
  window.AnalyzeView();
}

void RegisterPitchViewCommands(MainWindow& window, Dialogs& dialogs,
                               std::map<CommandCode, std::function<void()>>& handlers) {
  handlers[kFrequencyPitchCommand] = [&window, &dialogs] { FrequencyPitchCommand(window, dialogs); };
  handlers[kRepeatPitchCommand] = [&window] { RepeatPitchCommand(window); };
}

}  // namespace voxtrel
