/*
 * Feeds PickFormants spectra with known answers, first hand-made ones and then LPC spectra of
 * synthetic vowels and of silence. The hand-made ones are defined by their curvature, because the
 * picker looks for peaks in the curvature and not in the level. A bin is rate/512 Hz wide, which
 * turns the bin numbers of the cases into the expected frequencies. The Bark conversion is checked
 * separately.
 */
#include "dsp/formants.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "dsp/window_shapes.h"
#include "dsp/fft.h"
#include "dsp/lpc.h"
#include "test_signals.h"

namespace voxtrel {
namespace {

// A 256-bin spectrum built from its curvature: Q[i] = 2·S[i] − S[i−1] − S[i+1] is the given value at the
// listed bins and 0 elsewhere; it starts flat at 200 dB.
std::vector<double> FromCurvature(const std::vector<std::pair<int, double>>& kinks) {
  std::vector<double> q(256, 0.0);
  for (auto [bin, c] : kinks) q[bin] = c;
  std::vector<double> s(256, 200.0);
  // Solves the definition of Q for S[i+1]. Each kink lowers the slope by its value for all later
  // bins: a 1.0 at bin 50 keeps 200 dB up to there and then falls 1 dB per bin. Values given for
  // bins 0 and 255 would have no effect.
  for (int i = 1; i + 1 < 256; ++i) s[i + 1] = 2 * s[i] - s[i - 1] - q[i];
  return s;
}

struct PickCase {
  const char* name;
  int rate;
  std::vector<double> spectrum;
  std::vector<std::pair<double, double>> formants;  // Hz, bandwidth
};

TEST(PickFormants, CurvaturePeaks) {
  // A top of curvature Q falls by Q·x²/2 dB at x bins from its centre, so it is 3 dB down at x =
  // sqrt(6/Q). The bandwidth is twice that times the bin width, here 16000/512 = 31.25 Hz with Q =
  // 1.
  const double b1 = 2 * 31.25 * std::sqrt(6.0);
  // The seventh top, at bin 200 or 6250 Hz, is the one dropped: the six lowest are kept.
  std::vector<std::pair<int, double>> seven;
  for (int k = 0; k < 7; ++k) seven.push_back({20 + 30 * k, 1.0});
  // A constant curvature makes a plateau in Q, which is reported at its first bin, 30. Multiples
  // of 0.5 are exact in floating point, so the plateau stays level.
  std::vector<std::pair<int, double>> parabola;
  for (int i = 30; i <= 60; ++i) parabola.push_back({i, 0.5});
  // At 12800 Hz a bin is 25 Hz, and curvatures 1/6 and 0.375 give bandwidths of 300 and 200 Hz.
  // Tops merge when closer than a third of the summed bandwidths, 166.7 Hz: 150 Hz merges, 200 Hz
  // does not.
  const std::vector<PickCase> cases = {
      {"one top", 16000, FromCurvature({{50, 1.0}}), {{1562.5, b1}}},
      {"below 100 Hz", 16000, FromCurvature({{3, 1.0}}), {}},
      // 150 Hz apart, bandwidths 300 and 200: merged, the narrower stays.
      {"merged", 12800, FromCurvature({{40, 1.0 / 6}, {46, 0.375}}), {{1150.0, 200.0}}},
      {"merged, narrower first", 12800, FromCurvature({{40, 0.375}, {46, 1.0 / 6}}), {{1000.0, 200.0}}},
      // 200 Hz apart: 200 ≥ 500/3, both stay.
      {"apart", 12800, FromCurvature({{40, 1.0 / 6}, {48, 0.375}}), {{1000.0, 300.0}, {1200.0, 200.0}}},
      {"too flat", 16000, FromCurvature({{50, 0.01}}), {}},
      {"at most six", 16000, FromCurvature(seven),
       {{625, b1}, {1562.5, b1}, {2500, b1}, {3437.5, b1}, {4375, b1}, {5312.5, b1}}},
      {"open at the top", 16000, FromCurvature({{100, 1.0}, {254, 1.0}}), {{3125.0, b1}}},
      {"parabola", 16000, FromCurvature(parabola), {{30 * 31.25, 2 * 31.25 * std::sqrt(12.0)}}},
      {"flat", 16000, std::vector<double>(256, 30.0), {}},
  };
  for (const auto& c : cases) {
    const Formants f = PickFormants(c.spectrum, c.rate);
    // A wrong count must end the test here, since the loop below indexes the expected list by
    // f.count.
    ASSERT_EQ(f.count, static_cast<int>(c.formants.size())) << c.name;
    for (int i = 0; i < f.count; ++i) {
      EXPECT_NEAR(f.frequency[i], c.formants[i].first, 1e-9) << c.name << " F" << i + 1;
      EXPECT_NEAR(f.bandwidth[i], c.formants[i].second, 1e-6) << c.name << " B" << i + 1;
    }
  }
}

TEST(PickFormants, ShoulderBesideAStrongerPeak) {
  // A strong resonance at bin 40 with a weaker one at bin 48 that shows no maximum of its own.
  std::vector<double> s(256);
  for (int i = 0; i < 256; ++i) {
    const double d = i - 40;
    s[i] = 60 - 0.4 * d * d / (1 + 0.02 * d * d) + 3 * std::exp(-0.15 * (i - 48) * (i - 48));
  }
  int maxima = 0;
  for (int i = 1; i < 255; ++i) maxima += s[i] > s[i - 1] && s[i] > s[i + 1];
  // Guards the premise: if the shoulder became a maximum of its own, the test would no longer show
  // that curvature finds what the level hides.
  ASSERT_EQ(maxima, 1);
  const Formants f = PickFormants(s, 10240);
  ASSERT_EQ(f.count, 2);
  EXPECT_EQ(f.frequency[0], 40 * 20.0);
  EXPECT_NEAR(f.frequency[1], 48 * 20.0, 20.0);
}

// The full recipe on a synthetic vowel: LPC spectrum (flag 1, order 16) of one frame, then the picker.
TEST(PickFormants, TwoFormantVowel) {
  InitSpectralTables();
  struct Case {
    int rate;
    double f1, f2;
  } cases[] = {{11025, 700, 1200}, {16000, 500, 1800}, {22050, 800, 1400}};
  for (const auto& c : cases) {
    const auto s = testing::Vowel(8000, c.rate, c.rate / 120.0, {{c.f1, 80}, {c.f2, 100}}, 14000);
    AnalysisWindow window{};
    // A frame lasts 25 ms but is capped at 512 samples: 275 at 11025 Hz, 400 at 16000 Hz, and 512
    // instead of 551 at 22050 Hz.
    const int n = std::min(c.rate / 40, 512);
    BuildWindow(n, kHammingWindow, window);
    SpectralContext context;
    context.sample_rate = c.rate;
    // The context keeps a pointer, so the window must outlive it, and it must be built for the
    // same n that LpcSpectrum gets.
    context.window = &window;
    context.amplitude_peak = 3000;
    std::array<double, kSpectrumBins> spectrum{};
    LpcSpectrum(context, s, spectrum, n, 3000, 1, 16);
    const Formants f = PickFormants(spectrum, c.rate);
    ASSERT_GE(f.count, 2) << c.rate;
    // At 22050 Hz a bin is 43 Hz and the tolerance for 800 Hz is 32 Hz, so only bins 18 and 19
    // pass.
    EXPECT_NEAR(f.frequency[0], c.f1, 0.04 * c.f1) << c.rate;
    EXPECT_NEAR(f.frequency[1], c.f2, 0.04 * c.f2) << c.rate;
    EXPECT_LT(f.bandwidth[0], 300) << c.rate;
  }
}

TEST(PickFormants, SilentFrameHasNone) {
  InitSpectralTables();
  const std::vector<int16_t> silence(2000, 0);
  AnalysisWindow window{};
  SpectralContext context;
  context.window = &window;
  std::array<double, kSpectrumBins> spectrum{};
  LpcSpectrum(context, silence, spectrum, 275, 500, 1, 16);
  EXPECT_EQ(PickFormants(spectrum, 11025).count, 0);
}

TEST(HzToBark, KnownValues) {
  // At 650 Hz the argument of asinh is 1, and asinh(1) = ln(1 + √2). The next line checks the
  // rounded number independently of that formula.
  EXPECT_NEAR(HzToBark(650), 7 * std::log(1 + std::sqrt(2.0)), 1e-12);
  EXPECT_NEAR(HzToBark(650), 6.17, 0.005);
  EXPECT_EQ(HzToBark(0), 0.0);
  EXPECT_NEAR(HzToBark(3000), 7 * std::asinh(3000 / 650.0), 1e-12);
}

}  // namespace
}  // namespace voxtrel
