/*
 * Checks the window values BuildWindow writes for each shape and length, then the frame length,
 * window and gain that the spectrum settings resolve to per command. The two belong together
 * because a resolved frame length and window_p are the kind of arguments BuildWindow takes.
 */
#include "dsp/window_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "workspace/spectrum_settings.h"

namespace voxtrel {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(BuildWindow, RectangularIsOnesThenZeros) {
  AnalysisWindow w;
  // The 7.0 marks elements BuildWindow has not written, which tells an untouched tail from a
  // zeroed one.
  w.fill(7.0);
  BuildWindow(300, kRectangularWindow, w);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(w[i], 1.0) << i;
  for (int i = 300; i < 512; ++i) ASSERT_EQ(w[i], 0.0) << i;
  EXPECT_EQ(w[512], 7.0);  // a window of up to 512 leaves the tail beyond the frame alone
}

TEST(BuildWindow, LongWindowZeroFillsTheWholeArray) {
  AnalysisWindow w;
  w.fill(7.0);
  BuildWindow(600, kHammingWindow, w);
  // The Hamming ends are 0.54 − 0.46 = 0.08, and the middle, index 300 of 600, is 0.54 + 0.46 = 1.
  EXPECT_NEAR(w[0], 0.08, 1e-12);
  EXPECT_NEAR(w[300], 1.0, 1e-9);
  for (int i = 600; i < kAnalysisWindowSize; ++i) ASSERT_EQ(w[i], 0.0) << i;
}

TEST(BuildWindow, HammingAndSineShapes) {
  AnalysisWindow w;
  BuildWindow(100, kHammingWindow, w);
  // The divisor is the length, 100, and not 99, so the window does not return to its starting
  // value at the last sample.
  for (int i = 0; i < 100; ++i) ASSERT_NEAR(w[i], 0.54 - 0.46 * std::cos(2 * kPi * i / 100), 1e-7) << i;

  BuildWindow(100, kSineWindow, w);
  EXPECT_EQ(w[0], 0.0);
  int top = 0;
  for (int i = 1; i < 100; ++i) {
    ASSERT_NEAR(w[i], std::sin(kPi * i / 100), 1e-7) << i;
    if (w[i] > w[top]) top = i;
  }
  EXPECT_EQ(top, 50);
  EXPECT_GT(w[99], 0.01);  // not symmetric: the last value is sin(π·99/100), the first 0
  EXPECT_EQ(w[100], 0.0);
}

struct SettingsCase {
  int command;
  int rate;
  int frame_length;
  double window_p;
  double gain;  // at EnergyMaxDb = 60
};

TEST(SpectrumSettings, FrameLengthWindowAndGainPerCommand) {
  const SettingsCase cases[] = {
      {kWideBandSpectrogram, 11025, 32, kSineWindow, 4.7},
      {kWideBandSpectrogram, 16000, 45, kSineWindow, 4.7},
      {kNarrowBandSpectrogram, 11025, 282, kSineWindow, 3.8},
      {kNarrowBandSpectrogram, 22050, 512, kSineWindow, 3.8},  // 565 capped
      {kLpcSpectrum, 16000, 400, kHammingWindow, 3.9},
      {kHomomorphicSpectrum, 11025, 275, kSineWindow, 3.8},
      {kCepstrum, 16000, 512, kSineWindow, 50.0},  // 533 capped
      {kFormants, 11025, 275, kHammingWindow, 4.3},
      {kCorrectPitchNarrowBand, 11025, 367, kSineWindow, 4.0},
      {kCorrectPitchCepstrum, 16000, 400, kSineWindow, 50.0},
  };
  // Lengths are cut to whole samples: 11025 / 39 = 282.7 gives 282 and 11025 / 40 = 275.6 gives
  // 275, with 512 as the ceiling.
  for (const auto& c : cases) {
    const auto* entry = FindSpectrumSettings(c.command);
    // ASSERT leaves the test here, before a missing entry would be dereferenced below; the
    // has_value check guards the gain in the same way.
    ASSERT_NE(entry, nullptr) << c.command;
    const SpectrumSettings s = ResolveSpectrumSettings(*entry, c.rate, 60.0);
    EXPECT_EQ(s.frame_length, c.frame_length) << c.command << " at " << c.rate;
    EXPECT_EQ(s.window_p, c.window_p) << c.command;
    ASSERT_TRUE(s.gain.has_value()) << c.command;
    EXPECT_NEAR(*s.gain, c.gain, 1e-12) << c.command;
  }
  const auto* bank = FindSpectrumSettings(kFilterBankSpectrogram);
  ASSERT_NE(bank, nullptr);
  // The filter bank does not keep one duration across rates: 36 samples at 11025 Hz last about 3.3
  // ms, 64 at 16000 Hz last 4 ms. It also resolves to no gain, so callers must test for one.
  EXPECT_EQ(ResolveSpectrumSettings(*bank, 11025, 0).frame_length, 36);
  EXPECT_EQ(ResolveSpectrumSettings(*bank, 16000, 0).frame_length, 64);
  EXPECT_FALSE(ResolveSpectrumSettings(*bank, 16000, 0).gain.has_value());
  EXPECT_EQ(FindSpectrumSettings(999), nullptr);
}

}  // namespace
}  // namespace voxtrel
