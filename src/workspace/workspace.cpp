#include "workspace/workspace.h"

#include <algorithm>
#include <memory>

namespace voxtrel {

Workspace::Workspace()
    : SignalBuffer(SignalBufferSamples),
      Channel2Buffer(SignalCapacity),
      AuxBuffer(SignalBufferSamples),
      ClipBuffer(InitialClipBytes / 2, 0) {
  PitchCurve.fill(PitchNotComputed);
  PitchCurveBackup.fill(PitchNotComputed);
}

namespace {
// On the heap: the three sample blocks are about 9.5 MB.
std::unique_ptr<Workspace>& Instance() {
  static std::unique_ptr<Workspace> instance = std::make_unique<Workspace>();
  return instance;
}
}  // namespace

Workspace& TheWorkspace() { return *Instance(); }

void ResetWorkspace() {
  // References and spans taken from the old workspace dangle from here on.
  Instance().reset();  // free the old blocks first so two full stores never coexist
  Instance() = std::make_unique<Workspace>();
}

int32_t ViewLengthFor(int32_t sample_count, int32_t view_start, int32_t sample_rate, int32_t client_width,
                      int16_t time_scale) {
  if (time_scale <= 0) return 0;
  const int64_t screen = int64_t{client_width - LeftMargin} * sample_rate / time_scale;
  // Negative when the view starts past the last sample; the clamp below then gives 0.
  const int64_t rest = int64_t{sample_count} - view_start;
  return static_cast<int32_t>(std::max<int64_t>(0, std::min(rest, screen)));
}

void UpdateViewLength(Workspace& ws) {
  ws.ViewLength = ViewLengthFor(ws.SampleCount, ws.ViewStart, ws.SampleRate, ws.ClientWidth, ws.TimeScale);
}

SignalView ViewOf(const Workspace& ws) {
  const auto count = static_cast<size_t>(std::clamp<int32_t>(ws.SampleCount, 0, SignalCapacity));
  const std::span<const int16_t> signal(ws.SignalBuffer.data(), std::min(count, ws.SignalBuffer.size()));
  return {signal,     ws.SampleRate, ws.ViewStart, ws.ViewLength,
          ws.TimeScale, ws.SelStart, ws.SelEnd,    ws.ClientWidth};
}

BandLayout BandLayoutOf(const Workspace& ws) {
  return {ws.LeftMark, ws.RightMark, ws.DetailStep, ws.ClientHeight, ws.MiddleHeight, ws.DetailTop};
}

int16_t DetailStepFor(int32_t sample_rate, int16_t time_scale) {
  if (time_scale <= 0) return 1;
  // Integer division twice: 11025 / 100 = 110, then 110 / 10 = 11 samples per column.
  return static_cast<int16_t>(std::clamp(sample_rate / time_scale / 10, 1, 32767));
}

ScreenLayout LayoutForScreen(int screen_width, int screen_height) {
  ScreenLayout l{};
  // A 1024-pixel screen gives 10 * 102 - 20 = 1000.
  l.ClientWidth = screen_width >= MaxClientWidth ? MaxClientWidth : 10 * (screen_width / 10) - 20;
  l.ClientHeight = static_cast<int16_t>(screen_height > MaxClientHeight ? MaxClientHeight
                                                                          : 10 * (screen_height / 10) - 100);
  l.MiddleHeight = static_cast<int16_t>(l.ClientHeight >= 600 ? 260 : 150);
  l.DetailTop = static_cast<int16_t>(135 + l.MiddleHeight);
  // For a 768-pixel screen: height 660, middle 260, top 395, baseline (660 + 395 + 20) / 2 = 537.
  l.DetailBaseline = static_cast<int16_t>((l.ClientHeight + l.DetailTop + 20) / 2);
  return l;
}

}  // namespace voxtrel
