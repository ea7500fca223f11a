#include "dsp/freq_pitch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "dsp/fft.h"
#include "dsp/pitch_extractor.h"
#include "pitch_signals.h"

namespace voxtrel {
namespace {

using testing::Append;
using testing::Silence;
using testing::VoicedSignal;
using testing::WhiteNoise;

// AmplitudePeak of the view: the largest mean absolute amplitude (DC removed) of its 10-ms columns.
int AmplitudePeakOf(const std::vector<int16_t>& s, int rate) {
  const int n = rate / 100;
  int peak = 0;
  for (size_t k = 0; k + n <= s.size(); k += n) {
    long sum = 0, abs_sum = 0;
    for (int i = 0; i < n; ++i) {
      sum += s[k + i];
      abs_sum += std::abs(s[k + i]);
    }
    peak = std::max<int>(peak, static_cast<int>((abs_sum - std::labs(sum)) / n));
  }
  return peak;
}

class FreqPitch : public ::testing::Test {
 protected:
  void SetUp() override { InitSpectralTables(); }

  FreqPitchResult Run(const std::vector<int16_t>& s, int rate, bool use_fast_track = true) {
    const int n = fast.ExtractPitch(s, rate, kPitchModeFull);
    FreqPitchRequest r;
    r.signal = s;
    r.sample_rate = rate;
    r.view_length = static_cast<int32_t>(s.size());
    r.amplitude_peak = AmplitudePeakOf(s, rate);
    if (use_fast_track && n > 0) r.fast_track = fast.PitchTrack();
    return FrequencyDomainPitch(r);
  }

  PitchExtractor fast;
};

TEST_F(FreqPitch, FindsThePeriodAtEachRate) {
  struct Case {
    int rate;
    double f0_start, f0_end;
    int decimation, analysis_rate;
  };
  // At 11025 Hz the test pulses fall on whole samples: a period of exactly 75 keeps the track free of the
  // alternating 73/74-sample periods that a non-integer period would give.
  const Case cases[] = {
      {11025, 147, 147, 1, 11025},
      {16000, 120, 240, 2, 8000},
      {22050, 200, 100, 2, 11025},
      {44100, 150, 150, 4, 11025},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rate << " Hz");
    std::vector<int16_t> s = Silence(static_cast<size_t>(c.rate / 2));
    Append(s, VoicedSignal(c.rate, 2.0, c.f0_start, c.f0_end));
    Append(s, Silence(static_cast<size_t>(c.rate / 2)));
    const FreqPitchResult r = Run(s, c.rate);
    EXPECT_EQ(r.decimation, c.decimation);
    EXPECT_EQ(r.analysis_rate, c.analysis_rate);
    ASSERT_GE(r.frames, 299);  // ViewLength / (SampleRate · 0.01) in floating point
    ASSERT_LE(r.frames, 300);
    int inside = 0, close = 0;
    for (int i = 0; i < r.frames; ++i) {
      const double t = i * 0.01;
      ASSERT_TRUE(std::isfinite(r.periods[i]));
      if (t < 0.45 || t > 2.55) {
        EXPECT_EQ(r.periods[i], 0.0f) << i;
        continue;
      }
      if (t < 0.6 || t > 2.4) continue;
      ++inside;
      const double expected = c.f0_start + (c.f0_end - c.f0_start) * (t - 0.5) / 2.0;
      if (r.periods[i] > 0.0f && std::fabs(c.rate / r.periods[i] - expected) < 0.05 * expected) ++close;
    }
    EXPECT_GE(close, inside * 95 / 100) << close << " of " << inside;
  }
}

TEST_F(FreqPitch, SilenceAndNoiseWithoutFastVoicingStayEmpty) {
  // A silent view has AmplitudePeak 0: the cepstrum's gain guards it, and nothing is voiced.
  const FreqPitchResult silent = Run(Silence(33000), 11025);
  EXPECT_EQ(silent.frames, 299);
  EXPECT_THAT(silent.periods, ::testing::Each(0.0f));

  // Noise that the fast method calls unvoiced needs a strong cepstral peak in every frame.
  const FreqPitchResult noise = Run(WhiteNoise(33000, 2000.0), 11025, /*use_fast_track=*/false);
  int voiced = 0;
  for (float p : noise.periods) {
    ASSERT_TRUE(std::isfinite(p));
    voiced += p > 0.0f;
  }
  EXPECT_LE(voiced, 15);
}

TEST_F(FreqPitch, AnEmptyCepstrumGivesNoPitchEvenWhereTheFastMethodHeardAVoice) {
  // AmplitudePeak 0 (a unipolar or DC-dominated view) scales every frame to nothing: the cepstra are
  // empty, and the frames the fast method calls voiced must not take the shortest quefrency as a period.
  std::vector<int16_t> s = Silence(5000);
  Append(s, VoicedSignal(11025, 1.0, 150, 150));
  Append(s, Silence(5000));
  ASSERT_GT(fast.ExtractPitch(s, 11025, kPitchModeFull), 0);
  FreqPitchRequest r;
  r.signal = s;
  r.sample_rate = 11025;
  r.view_length = static_cast<int32_t>(s.size());
  r.amplitude_peak = 0;
  r.fast_track = fast.PitchTrack();
  EXPECT_THAT(FrequencyDomainPitch(r).periods, ::testing::Each(0.0f));
}

TEST_F(FreqPitch, ViewAtTheEndOfTheSignalReadsNothingBeyondIt) {
  std::vector<int16_t> s = Silence(5000);
  Append(s, VoicedSignal(16000, 1.0, 180, 180));
  FreqPitchRequest r;
  r.signal = s;
  r.sample_rate = 16000;
  r.view_start = 5000;
  r.view_length = 16000;
  r.amplitude_peak = AmplitudePeakOf(s, 16000);
  const FreqPitchResult res = FrequencyDomainPitch(r);
  EXPECT_EQ(res.frames, 100);
  EXPECT_NEAR(16000.0 / res.periods[50], 180.0, 9.0);
}

TEST(RepairFreqSegments, ShortSegmentsAndOctaveSubRuns) {
  // Four frames are cleared, five are kept as they are.
  std::vector<float> v = {0, 50, 50, 50, 50, 0, 0, 60, 61, 62, 63, 64, 0, 0};
  std::vector<int16_t> marks(v.size(), 0);
  RepairFreqSegments(v, marks, static_cast<int>(v.size()), 8000);
  EXPECT_THAT(v, ::testing::ElementsAre(0, 0, 0, 0, 0, 0, 0, 60, 61, 62, 63, 64, 0, 0));

  // A sub-run at twice the period of the reference is halved; the gap is interpolated.
  std::vector<float> w = {0, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 75, 100, 100, 100, 100, 100, 0, 0, 0};
  std::vector<int16_t> m(w.size(), 0);
  std::fill(m.begin() + 2, m.begin() + 11, 9);
  std::fill(m.begin() + 13, m.begin() + 17, 4);
  RepairFreqSegments(w, m, static_cast<int>(w.size()), 8000);
  for (int k = 1; k <= 16; ++k) EXPECT_NEAR(w[k], 50.0f, 0.01f) << k;
}

TEST(FreqTrackHelpers, ExtendInterpolateAndSmooth) {
  // Forward extension stops at the period of 60 Hz (8000 · 0.016666668 = 133.3 samples).
  std::vector<float> up = {120, 125, 130, 0, 0};
  ExtendTrack(up, 2, 4, 8000);
  EXPECT_THAT(up, ::testing::Pointwise(::testing::FloatNear(0.01f), std::vector<float>{120, 125, 130, 133.33f, 133.33f}));
  std::vector<float> down = {0, 0, 100, 104, 108};
  ExtendTrack(down, 2, 0, 8000);
  EXPECT_THAT(down, ::testing::Pointwise(::testing::FloatNear(1e-4f), std::vector<float>{93.6f, 96, 100, 104, 108}));
  std::vector<float> far = {0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 104, 108};
  ExtendTrack(far, 9, 0, 8000);  // more than 7 frames away: left alone
  EXPECT_EQ(far[0], 0.0f);

  std::vector<float> gap = {10, 0, 0, 0, 30};
  InterpolateTrack(gap, 0, 4);
  EXPECT_THAT(gap, ::testing::ElementsAre(10, 15, 20, 25, 30));

  // Unlike the fast method's smoothing, a single spike is replaced by its neighbours' mean.
  std::vector<float> spike = {0, 100, 100, 100, 130, 100, 100, 100, 0};
  SmoothFreqTrack(spike, 9, 8000);
  EXPECT_THAT(spike, ::testing::Pointwise(::testing::FloatNear(1e-4f), std::vector<float>{0, 100, 100, 100, 100, 100, 100, 100, 0}));
}

TEST(PickCepstralPeaks, ThreeSeparatedCandidates) {
  std::array<double, kCepstrumLength> c{};
  c[40] = 20.0;
  c[80] = 10.0;
  c[84] = 9.0;  // too close to 80 to be a third candidate
  c[120] = 5.0;
  const CepstralPeaks p = PickCepstralPeaks(c, 8000);  // quefrencies 13 ... 132
  EXPECT_EQ(p.q1, 40);
  EXPECT_EQ(p.q2, 80);
  EXPECT_EQ(p.q3, 120);
  EXPECT_DOUBLE_EQ(p.cepstrum, 20.0);
  EXPECT_NEAR(p.enhanced, 3.0 * (0.8 * 20.0), 1e-9);
  EXPECT_NEAR(c[120], 5.0 * (1.0 + 0.005 * (120 - 73)), 1e-12);  // emphasised above the middle, (13 + 133)/2
}

}  // namespace
}  // namespace voxtrel
