// Loading and drawing a full point chart of 199 points on the main window's surface (1280 × 800), with the
// drawing code the window and voxtrel-cli vowel-chart use.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "platform/canvas.h"
#include "platform/fonts.h"
#include "views/vowel_chart_drawing.h"
#include "vowel/chart_file.h"

namespace voxtrel {
namespace {

// Qt allows one application object per process, so an existing instance is kept and a new one is
// made only on the first call. The static pointer holds it until the process ends.
void EnsureApplication() {
  static std::unique_ptr<QApplication> app;
  if (QCoreApplication::instance() != nullptr) return;
  // The platform plugin is loaded while QApplication is constructed, so the offscreen choice has
  // to be in the environment before that. A platform already set there wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv, so they must live as long as it does and
  // cannot be plain locals.
  static int argc = 1;
  static char name[] = "voxtrel_bench";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QApplication>(argc, argv);
  InstallFontSubstitutions();
}

void BM_VowelChartLoadAndDraw(benchmark::State& state) {
  EnsureApplication();
  vowel::VowelChart full;
  for (int i = 0; i < vowel::kMaxChartPoints; ++i) {
    vowel::VowelFormants f;
    f.frequency = {250.0 + 5 * i, 700.0 + 11 * i, 2500.0 + 3 * i, 3500};
    vowel::AddMeasuredPoint(full, f);
    full.current_shape = static_cast<vowel::MarkerShape>(i % vowel::kPointShapeCount);
  }
  // Building and encoding the chart stay outside the timed loop, which covers decoding, loading,
  // clearing the image and drawing.
  const std::string bytes = vowel::EncodeChartFile(full, vowel::Coordinates::kHertz);
  QImage image(1280, 800, QImage::Format_RGB32);
  for (auto _ : state) {
    vowel::VowelChart chart;
    vowel::LoadChartFile(chart, *vowel::DecodeChartFile(bytes), true);
    image.fill(Qt::white);
    Canvas canvas(&image);
    PointChartPicture picture;
    picture.points = chart.points;
    DrawPointChart(canvas, picture);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_VowelChartLoadAndDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voxtrel
