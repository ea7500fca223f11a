/*
 * Checks the measurements and texts shown for a single frame of a signal, and for two marked
 * frames side by side. Synthetic sines and vowels are used so that frame lengths, tick positions,
 * pitch and formant rows can be worked out by hand. The spectral tables must be set up before
 * either computation; Params does it for the single-frame tests, while the two-frame tests call
 * InitSpectralTables themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../dsp/test_signals.h"
#include "dsp/fft.h"
#include "frame/frame_parameters.h"

namespace voxtrel::frame {
namespace {

using voxtrel::testing::Sine;
using voxtrel::testing::Vowel;

// Leaving out track and freq passes empty spans, which stands for a signal without pitch data.
FrameParameters Params(const std::vector<int16_t>& s, int rate, int32_t at, std::span<const float> track = {},
                       std::span<const float> freq = {}) {
  InitSpectralTables();
  FrameParametersInput in;
  in.signal = s;
  in.sample_rate = rate;
  in.sel_start = at;
  in.amplitude_peak = 3000;
  in.pitch_track = track;
  in.freq_periods = freq;
  return ComputeFrameParameters(in);
}

TEST(FrameParameters, FrameLengthAndFrequencyTicksFollowTheRate) {
  struct Case { int rate, frame, last_tick, step; };
  // The 256 bins cover half the rate, so 1000 Hz at 8000 Hz takes 256 / 4 = 64 pixels, with ticks
  // counted from x = 300. A frame lasts 20 ms, but at 32000 Hz it is 512 samples rather than 640.
  for (const Case c : {Case{8000, 160, 4, 64}, Case{32000, 512, 16, 16}, Case{16000, 320, 8, 32}}) {
    const auto s = Sine(c.rate, 440, c.rate, 5000);
    const FrameParameters f = Params(s, c.rate, c.rate / 2);
    ASSERT_TRUE(f.shown);
    EXPECT_EQ(f.frame_length, c.frame);
    ASSERT_EQ(static_cast<int>(f.ticks.size()), c.last_tick) << c.rate;
    EXPECT_EQ(f.ticks[0].x, 300 + c.step);
    EXPECT_EQ(f.ticks[1].x - f.ticks[0].x, c.step);
  }
}

TEST(FrameParameters, NothingCloserThanOneFrameToTheEndAndTheStartIsMeasuredOneColumnIn) {
  const auto s = Sine(16000, 440, 16000, 5000);
  EXPECT_FALSE(Params(s, 16000, 16000 - 320).shown);
  // One sample more than a full frame must remain after the position: 320 is refused, 321 is
  // enough.
  EXPECT_TRUE(Params(s, 16000, 16000 - 321).shown);
  const FrameParameters f = Params(s, 16000, 0);
  EXPECT_EQ(f.position, 160);
  EXPECT_NE(FramePositionText(f, 16000).find("0.01秒"), std::string::npos);
}

TEST(FrameParameters, TheNarrowBandPeakSitsOnTheLpcPeakAndTheTextsReadAsDrawn) {
  const auto s = Vowel(16000, 16000, 80, {{700, 80}, {1200, 90}, {2600, 120}}, 12000);
  // The tracks hold periods in samples, one for every 160 samples: position 8000 reads entry 50,
  // and 16000 / 80 gives 200 Hz.
  std::vector<float> track(200, 80.0f), freq(200, 0.0f);
  FrameParameters f = Params(s, 16000, 8000, track, freq);
  ASSERT_TRUE(f.shown);
  double nb = 0;
  for (int k = 15; k < 256; ++k) nb = std::max(nb, f.narrow_band[k]);
  double mean = 0;
  // The narrow-band curve is levelled to the mean of five LPC bins around the peak, not to the
  // peak bin alone.
  for (int k = f.lpc_peak_bin - 2; k <= f.lpc_peak_bin + 2; ++k) mean += f.lpc[k] / 5;
  EXPECT_NEAR(nb, mean, 1e-9);
  EXPECT_GE(f.formants.count, 2);
  EXPECT_NE(FrameParametersHeadline(f).find("基频 F0=200Hz"), std::string::npos) << FrameParametersHeadline(f);
  // 16000 / 81 is 197.5 and shows as 197, since the texts cut fractions off instead of rounding.
  freq[50] = 81.0f;
  f = Params(s, 16000, 8000, track, freq);
  EXPECT_NE(FrameParametersHeadline(f).find("F0=200/197Hz"), std::string::npos) << FrameParametersHeadline(f);
  track[50] = 0.0f;
  f = Params(s, 16000, 8000, track, {});
  EXPECT_NE(FrameParametersHeadline(f).find("F0=  0Hz"), std::string::npos) << FrameParametersHeadline(f);
  EXPECT_EQ(FormantText(1, 712.9), "F1=712 ");
  EXPECT_EQ(BandwidthText(2, 95.5), "B2=   95");
}

TEST(FrameParameters, APeakAtTheTopBinAveragesTheBinsThatExist) {
  // A bin is 31.25 Hz wide here, so 7990 Hz falls at about 255.7, where two bins to the right of
  // the peak would pass the last index, 255.
  const auto s = Sine(16000, 7990, 16000, 20000);
  const FrameParameters f = Params(s, 16000, 4000);
  ASSERT_TRUE(f.shown);
  for (double v : f.narrow_band) ASSERT_TRUE(std::isfinite(v));
}

TEST(TwoFrames, RefusedUnlessBothMarksAreSetInsideAndApart) {
  EXPECT_TRUE(TwoFramesAllowed(100, 2000, 16000, 16000));
  EXPECT_FALSE(TwoFramesAllowed(-1000, 2000, 16000, 16000));
  EXPECT_FALSE(TwoFramesAllowed(100, -1000, 16000, 16000));
  EXPECT_FALSE(TwoFramesAllowed(100, 100, 16000, 16000));
  // The second mark obeys the same end limit as a single frame, 320 samples at this rate.
  EXPECT_FALSE(TwoFramesAllowed(100, 16000 - 320, 16000, 16000));
}

TEST(TwoFrames, WidthsTicksAlignmentAndFormantTable) {
  InitSpectralTables();
  const auto s = Vowel(16000, 16000, 80, {{700, 80}, {1200, 90}, {2600, 120}}, 12000);
  TwoFrameInput in{s, 16000, 4000, 9000, true, 6000};
  TwoFrames t = ComputeTwoFrames(in);
  // The voiced display ends at 3500 Hz: 3500 / 31.25 = 112 bins, with ticks at 1000, 2000 and 3000
  // Hz.
  EXPECT_EQ(t.width, 112);
  EXPECT_EQ(t.ticks.size(), 3u);
  double a = -100, b = -100;
  // Both curves must reach the same maximum from bin 10 up, so the frames compare by shape and not
  // by loudness.
  for (int k = 10; k < 256; ++k) a = std::max(a, t.a[k]), b = std::max(b, t.b[k]);
  EXPECT_NEAR(a, b, 1e-9);
  EXPECT_GT(t.fa[0], 0);
  EXPECT_NE(TwoFrameFormantRow(true, t).find("  A 帧： "), std::string::npos);
  EXPECT_EQ(TwoFrameTimesText(t), "A 帧：T=0.25 秒       B 帧：T=0.56秒");
  // Without voicing the full 256 bins are shown and the formants stay at 0.
  in.voiced = false;
  t = ComputeTwoFrames(in);
  EXPECT_EQ(t.width, 256);
  EXPECT_EQ(t.ticks.size(), 8u);
  EXPECT_EQ(t.fa[0], 0);
  // Voiced display below 7000 Hz stays within the 256 bins.
  const auto low = Sine(6000, 300, 6000, 8000);
  EXPECT_EQ(ComputeTwoFrames({low, 6000, 100, 2000, true, 6000}).width, 256);
}

TEST(TwoFrames, FewerThanThreeFormantsShowZeroAndAMarkAtTheEndReadsZeros) {
  InitSpectralTables();
  // Frame B silent: no formant at all, so its row shows zeros.
  auto s = Sine(16000, 500, 16000, 8000);
  std::fill(s.begin() + 8000, s.end(), int16_t{0});
  // Mark B is the last position accepted, 321 samples before the end, and lies in the silenced
  // half.
  const TwoFrames t = ComputeTwoFrames({s, 16000, 1000, 16000 - 321, true, 8000});
  EXPECT_EQ(t.fb, (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(t.bb, (std::array<int, 3>{0, 0, 0}));
  EXPECT_NE(TwoFrameFormantRow(false, t).find("0      0      0 (Hz)"), std::string::npos) << TwoFrameFormantRow(false, t);
  for (double v : t.b) ASSERT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace voxtrel::frame
