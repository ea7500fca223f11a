// Drawing the label editor over a full signal store: the whole window (waveform band of 1000 columns of
// 1573 samples each, the spectrogram band, tiers with 80 markers and labels) from computed columns.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>
#include <vector>

#include "bench_signals.h"
#include "dsp/spectral_tables.h"
#include "labels/label_spectrogram.h"
#include "platform/fonts.h"
#include "sound/sound_limits.h"
#include "views/label_drawing.h"

namespace voxtrel {
namespace {

// Does nothing if an application exists, so it can be called on every run of the benchmark. The
// application and the argc and argv it refers to are static because they must last beyond this
// call.
void EnsureApplication() {
  static std::unique_ptr<QApplication> app;
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "voxtrel_bench";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QApplication>(argc, argv);
  InstallFontSubstitutions();
}

void BM_LabelWindowDraw(benchmark::State& state) {
  EnsureApplication();
  InitSpectralTables();
  std::vector<int16_t> store;
  const auto vowel = bench::GlidingVowel(11025, 1.0, 14000, true);
  while (store.size() < static_cast<size_t>(SignalCapacity)) store.insert(store.end(), vowel.begin(), vowel.end());
  // Whole vowels are appended until the capacity is reached or passed; this trims the excess.
  store.resize(SignalCapacity);
  const labels::LabelView view = labels::OpenLabelView(1040, SignalCapacity);
  labels::LabelSet set;
  for (labels::Tier& t : set.tiers) {
    for (int i = 0; i < labels::kTierSlots; ++i) {
      // Each marker sits where its label ends and the next begins: for i = 1 the label runs from
      // 70,000 to 140,000 and the marker is at 140,000.
      t.markers.push_back(70'000 * (i + 1));
      t.labels.push_back({70'000 * i, 70'000 * (i + 1), "ba"});
    }
  }
  // Computed ahead of the loop, so only drawing is timed. Its 1040 columns match the width given
  // to the view and the image.
  const labels::LabelSpectrogram band =
      labels::ComputeLabelSpectrogram(store, 11025, 14000, view.SamplesPerPixel(), 0, 1040);
  QImage image(1040, 440, QImage::Format_RGB32);
  for (auto _ : state) {
    Canvas canvas(&image);
    benchmark::DoNotOptimize(DrawLabelWindow(canvas, {store, 11025, 14000, &view, &set, &band}));
  }
}
BENCHMARK(BM_LabelWindowDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace voxtrel
