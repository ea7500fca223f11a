// One paint of the frame-parameter display: the analysis of the frame and its drawing on the window's
// surface.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <memory>
#include <vector>

#include "bench_signals.h"
#include "dsp/fft.h"
#include "frame/frame_parameters.h"
#include "platform/canvas.h"
#include "views/frame_window_drawing.h"

namespace voxtrel {
namespace {

void BM_FrameParametersPaint(benchmark::State& state) {
  // QGuiApplication keeps references to argc and argv, so they are static and outlive this call
  // along with the application.
  static int argc = 1;
  static char name[] = "voxtrel_bench";
  static char* argv[] = {name, nullptr};
  // The platform is chosen when the application is constructed, so the variable has to be set
  // before that. A value already in the environment wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // An application that already exists is used as it is and the pointer stays null. Otherwise the
  // static pointer keeps the new one for repeated runs of this benchmark.
  static std::unique_ptr<QGuiApplication> app =
      QCoreApplication::instance() ? nullptr : std::make_unique<QGuiApplication>(argc, argv);
  InitSpectralTables();
  const auto signal = bench::GlidingVowel(16000, 1.0, 14000, false);
  std::vector<float> track(100, 100.0f);
  frame::FrameParametersInput in;
  in.signal = signal;
  in.sample_rate = 16000;
  in.sel_start = 8000;
  in.amplitude_peak = 4000;
  in.pitch_track = track;
  QImage surface(kFrameWindowWidth, kFrameWindowHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    // The analysis is repeated inside the loop, so the time covers it as well as the drawing.
    const frame::FrameParameters f = frame::ComputeFrameParameters(in);
    Canvas canvas(&surface);
    DrawFrameParameters(canvas, f, 16000);
  }
}
BENCHMARK(BM_FrameParametersPaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace voxtrel
