#include "workspace/frame_analyses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dsp/fft.h"
#include "dsp/spectrogram.h"
#include "../dsp/pitch_signals.h"

namespace voxtrel {
namespace {

// A vowel with formants at 700, 1200 and 2600 Hz on a 120 Hz pulse train.
std::vector<int16_t> Vowel(int rate) {
  const size_t n = static_cast<size_t>(rate) / 2;
  std::vector<double> pulses(n, 0.0);
  for (size_t i = 0; i < n; i += static_cast<size_t>(rate / 120)) pulses[i] = 1.0;
  std::vector<double> s = testing::Resonate(pulses, rate, 700.0, 80.0);
  s = testing::Resonate(s, rate, 1200.0, 90.0);
  s = testing::Resonate(s, rate, 2600.0, 120.0);
  double top = 0.0;
  for (double v : s) top = std::max(top, std::fabs(v));
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<int16_t>(std::lround(s[i] / top * 12000.0));
  return out;
}

// The share of the track's frames with a formant within 5 % of each of the three.
std::vector<double> ShareNear(const std::vector<Formants>& track) {
  const double targets[] = {700.0, 1200.0, 2600.0};
  std::vector<double> share;
  for (double target : targets) {
    int near = 0;
    for (const Formants& f : track) {
      bool found = false;
      for (int i = 0; i < f.count; ++i) found |= std::fabs(f.frequency[i] - target) < 0.05 * target;
      near += found;
    }
    share.push_back(static_cast<double>(near) / static_cast<double>(track.size()));
  }
  return share;
}

TEST(FormantTrack, TheSameVowelGivesTheSameFormantsAtEveryRate) {
  // Above 22050 Hz the frame is low-passed and decimated first: order 16 over 22 kHz of bandwidth would
  // spend its poles on the empty top of the spectrum.
  InitSpectralTables();
  EXPECT_EQ(FormantDecimation(22050), 1);
  EXPECT_EQ(FormantDecimation(32000), 2);
  EXPECT_EQ(FormantDecimation(44100), 2);
  EXPECT_EQ(FormantDecimation(48000), 3);
  for (const int rate : {11025, 16000, 22050, 32000, 44100, 48000}) {
    SCOPED_TRACE(::testing::Message() << rate << " Hz");
    const std::vector<int16_t> vowel = Vowel(rate);
    // Columns 5 ... 44: frames well inside the half second.
    const std::vector<Formants> track = FormantTrack(vowel, rate, 3000, 5, 40);
    for (double share : ShareNear(track)) EXPECT_GE(share, 0.9);
  }
}

TEST(FormantOverlay, TheSpectrumWindowsFKeyMeasuresAt44100HzAsAt22050Hz) {
  // The rows the overlay marks: row = f · 512 / SampleRate; F1 and F2 of the vowel in most columns.
  for (const int rate : {22050, 44100}) {
    SCOPED_TRACE(::testing::Message() << rate << " Hz");
    const std::vector<int16_t> vowel = Vowel(rate);
    FormantOverlayInput in;
    in.signal = vowel;
    in.sample_rate = rate;
    in.start = rate / 20;
    in.end = static_cast<int32_t>(vowel.size()) - rate / 10;
    in.samples_per_column = rate / 100.0;
    in.column_count = 30;
    in.amplitude_peak = 3000;
    AnalysisWindow window{};
    const std::vector<FormantPoint> points = FormantOverlay(in, window);
    for (const double f : {700.0, 1200.0}) {
      const int row = static_cast<int>(f * 512 / rate);
      int columns = 0;
      for (int c = 0; c < 30; ++c) {
        bool near = false;
        for (const FormantPoint& p : points) near |= p.column == c && std::abs(p.row - row) <= 1 + row / 20;
        columns += near;
      }
      EXPECT_GE(columns, 27) << f << " Hz";
    }
  }
}

}  // namespace
}  // namespace voxtrel
